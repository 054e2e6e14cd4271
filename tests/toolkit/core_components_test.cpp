// Ownership, freeing order and the insertion/removal notices of components.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/Classes.h"

namespace {

// Records what it hears and when it dies, into a log shared by a test.
class TProbe : public TComponent {
public:
  TProbe(TComponent* AOwner, std::string AName, std::vector<std::string>& ALog)
      : TComponent(AOwner), FLog(ALog) {
    SetName(std::move(AName));
  }
  ~TProbe() override { FLog.push_back("free " + Name()); }

  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Only the pointer is compared: a removed component may be half gone.
    for (const auto& [Known, KnownName] : Names) {
      if (Known == AComponent) {
        FLog.push_back(Name() + (Operation == opInsert ? " hears insert " : " hears remove ") +
                       KnownName);
      }
    }
  }

  static inline std::vector<std::pair<TComponent*, std::string>> Names;

private:
  std::vector<std::string>& FLog;
};

class ComponentTest : public ::testing::Test {
protected:
  void TearDown() override { TProbe::Names.clear(); }
  TProbe* Make(TComponent* Owner, const std::string& Name) {
    auto* Probe = new TProbe(Owner, Name, Log);
    TProbe::Names.emplace_back(Probe, Name);
    return Probe;
  }
  std::vector<std::string> Log;
};

TEST_F(ComponentTest, OwnerFreesItsComponentsLastCreatedFirstAnnouncingEachRemoval) {
  auto* Owner = new TComponent(nullptr);
  Make(Owner, "A");
  Make(Owner, "B");
  Make(Owner, "C");
  ASSERT_EQ(Owner->ComponentCount(), 3);
  Log.clear();

  delete Owner;

  // Each removal is heard by every component still owned (itself included),
  // then the removed one is freed.
  const std::vector<std::string> Expected = {
      "A hears remove C", "B hears remove C", "C hears remove C", "free C", "A hears remove B",
      "B hears remove B", "free B",           "A hears remove A", "free A",
  };
  EXPECT_EQ(Log, Expected);
}

TEST_F(ComponentTest, InsertionIsAnnouncedToTheOwnersComponents) {
  TComponent Owner(nullptr);
  Make(&Owner, "A");
  Make(&Owner, "B");
  TProbe* C = Make(nullptr, "C");
  Log.clear();

  Owner.InsertComponent(C);

  EXPECT_EQ(Log,
            (std::vector<std::string>{"A hears insert C", "B hears insert C", "C hears insert C"}));
  EXPECT_EQ(C->Owner(), &Owner);
}

TEST_F(ComponentTest, FreeingOneComponentTellsTheOthersAndLeavesTheOwnersList) {
  TComponent Owner(nullptr);
  Make(&Owner, "A");
  TProbe* B = Make(&Owner, "B");
  Make(&Owner, "C");
  Log.clear();

  delete B;

  EXPECT_EQ(Owner.ComponentCount(), 2);
  EXPECT_EQ(Owner.FindComponent("B"), nullptr);
  EXPECT_NE(Owner.FindComponent("C"), nullptr);
  // The destructor's own record comes first; the notices follow from the
  // base destruction, which is when the component leaves its owner.
  EXPECT_EQ(Log, (std::vector<std::string>{"free B", "A hears remove B", "C hears remove B"}));
}

TEST_F(ComponentTest, DesigningStateReachesOwnedComponents) {
  TComponent Owner(nullptr);
  TProbe* A = Make(&Owner, "A");
  EXPECT_FALSE(A->ComponentState().contains(csDesigning));
  Owner.SetDesigning(true);
  EXPECT_TRUE(Owner.ComponentState().contains(csDesigning));
  EXPECT_TRUE(A->ComponentState().contains(csDesigning));
  Owner.SetDesigning(false);
  EXPECT_FALSE(A->ComponentState().contains(csDesigning));
}

TEST(EventSlotTest, HoldsOneBoundHandlerThatCanBeReadReplacedAndCleared) {
  struct THost {
    std::vector<std::string> Calls;
    void First(TObject* Sender) { Calls.push_back(Sender ? "first" : "first(nil)"); }
    void Second(TObject*) { Calls.push_back("second"); }
  } Host;
  TObject Sender;

  TNotifyEvent Slot = Bind(&Host, &THost::First);
  const TNotifyEvent Saved = Slot;    // read
  Slot = Bind(&Host, &THost::Second); // replace
  Slot(&Sender);
  Saved(&Sender);
  Slot = nullptr; // clear
  EXPECT_FALSE(Slot);
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"second", "first"}));
}

} // namespace
