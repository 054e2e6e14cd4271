// The application object: forms it creates and owns, and the exception
// handler at every dispatch boundary.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/fake/FakeBackend.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/SysUtils.h"

namespace {

// TProbeForm destructors append their names here. Tests clear it just before the frees they check.
std::vector<std::string> FreedForms;

class TProbeForm : public TForm {
public:
  // This reads the caller's pointer while the constructor is still running. A test therefore sees
  // whether CreateForm filled in the reference before construction. Reference must be set before
  // each CreateForm.
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) { SeenReference = *Reference; }
  ~TProbeForm() override { FreedForms.push_back(Name()); }
  static inline TProbeForm** Reference = nullptr;
  TProbeForm* SeenReference = nullptr;
};

class TFailingForm : public TForm {
public:
  explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) { throw Exception("damaged"); }
};

TEST(ApplicationTest, TitleIsTheProgramFileName) {
  // The global application takes its title from the test program's file name.
  EXPECT_EQ(Application->Title(), "velloran_tests");
}

TEST(ApplicationTest, CreateFormSetsTheReferenceFirstAndTheFirstFormIsMain) {
  // The title drops the directory and the extension.
  TApplication App("/opt/bin/probe.exe");
  EXPECT_EQ(App.Title(), "probe");
  TProbeForm* First = nullptr;
  TProbeForm* Second = nullptr;
  TProbeForm::Reference = &First;
  App.CreateForm(First);
  TProbeForm::Reference = &Second;
  App.CreateForm(Second);
  First->SetName("First");
  Second->SetName("Second");

  EXPECT_EQ(First->SeenReference, First);
  EXPECT_EQ(Second->SeenReference, Second);
  EXPECT_EQ(App.MainForm(), First);
  // The first created form becomes the main form and is not shown on creation.
  EXPECT_FALSE(First->Visible());

  FreedForms.clear();
  App.DestroyForms();
  // DestroyForms frees forms in reverse order of creation and leaves the application owning
  // nothing.
  EXPECT_EQ(FreedForms, (std::vector<std::string>{"Second", "First"}));
  EXPECT_EQ(App.ComponentCount(), 0);
}

TEST(ApplicationTest, AFormThatFailsToConstructLeavesItsReferenceEmpty) {
  TApplication App("probe");
  // The pointer starts non-null so that resetting it to nullptr can be observed.
  TFailingForm* Form = reinterpret_cast<TFailingForm*>(&App); // anything but empty
  EXPECT_THROW(App.CreateForm(Form), Exception);
  EXPECT_EQ(Form, nullptr);
  // The failed form is neither kept as a component nor made the main form.
  EXPECT_EQ(App.ComponentCount(), 0);
  EXPECT_EQ(App.MainForm(), nullptr);
}

TEST(ApplicationTest, ClosingTheMainFormEndsTheProgramAndAnyOtherFormOnlyHides) {
  TApplication App("probe");
  TForm* Main = nullptr;
  TForm* Other = nullptr;
  App.CreateForm(Main);
  App.CreateForm(Other);
  Other->Show();
  Other->Close();
  EXPECT_FALSE(Other->Visible());
  EXPECT_FALSE(App.Terminated());
  Main->Close();
  EXPECT_TRUE(App.Terminated());
}

// A form that the application makes after its main form, with a panel
// holding a memo, built as a layout builds them.
struct TWaitingForm {
  TForm* Main = nullptr;
  TForm* Other = nullptr;
  TPanel* Panel = nullptr;
  TMemo* Memo = nullptr;

  // The panel and the memo are owned by Other, while the memo's parent is the panel. Bounds and
  // text are set while no backend object exists yet, and the test later checks that both carried
  // over.
  explicit TWaitingForm(TApplication& App) {
    App.CreateForm(Main);
    App.CreateForm(Other);
    Panel = new TPanel(Other);
    Panel->SetParent(Other);
    Memo = new TMemo(Other);
    Memo->SetParent(Panel);
    Memo->SetBounds(4, 5, 60, 40);
    Memo->Lines()->SetText("one\r\ntwo");
  }
  // Waits is true if any of the three still waits, and Made only when none does. A half-built
  // state therefore fails both.
  bool Waits() const { return Other->ImplWaits() || Panel->ImplWaits() || Memo->ImplWaits(); }
  bool Made() const { return !Other->ImplWaits() && !Panel->ImplWaits() && !Memo->ImplWaits(); }
};

TEST(ApplicationTest, AFormAfterTheMainOneMakesItsBackendObjectsWhenFirstNeeded) {
  // What builds the waiting objects, and what the form reads as after.
  struct Row {
    const char* Name;
    std::function<void(TWaitingForm&)> Act;
    bool Shown;
  };
  const Row Rows[] = {
      {"shown", [](TWaitingForm& F) { F.Other->Show(); }, true},
      {"text read", [](TWaitingForm& F) { EXPECT_EQ(F.Memo->Text(), "one\r\ntwo"); }, false},
      {"focused", [](TWaitingForm& F) { F.Memo->SetFocus(); }, false},
      {"object asked for", [](TWaitingForm& F) { EXPECT_NE(F.Panel->Impl(), nullptr); }, false},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TApplication App("probe");
    // The fake backend's form list persists across rows, so each row counts from the size it
    // finds.
    const std::size_t Forms = FakeBackend().Forms.size();
    TWaitingForm F(App);
    // The main form's window at once; the other's not yet.
    EXPECT_FALSE(F.Main->ImplWaits());
    EXPECT_TRUE(F.Other->ImplWaits() && F.Panel->ImplWaits() && F.Memo->ImplWaits());
    EXPECT_EQ(FakeBackend().Forms.size(), Forms + 1);
    // Asking whether it has the focus builds nothing: it cannot have it.
    EXPECT_FALSE(F.Memo->Focused());
    EXPECT_TRUE(F.Waits());

    R.Act(F);
    EXPECT_TRUE(F.Made());
    // Each action builds Other's window, which adds one backend form.
    EXPECT_EQ(FakeBackend().Forms.size(), Forms + 2);
    EXPECT_EQ(F.Other->Visible(), R.Shown);
    // The text set while waiting reached the backend's object.
    EXPECT_EQ(F.Memo->EditImpl()->GetText(), "one\r\ntwo");
    EXPECT_EQ(F.Memo->Left(), 4);
    EXPECT_EQ(F.Memo->Width(), 60);
  }
}

TEST(ApplicationTest, FormsMadeOutsideTheApplicationOrBeforeItsMainFormWaitForNothing) {
  TApplication App("probe");
  TForm Free(nullptr);
  EXPECT_FALSE(Free.ImplWaits());
  TForm* Main = nullptr;
  App.CreateForm(Main);
  EXPECT_FALSE(Main->ImplWaits());
  // Controls made on a form once it is built do not wait.
  TForm* Other = nullptr;
  App.CreateForm(Other);
  Other->Show();
  auto* Label = new TLabel(Other);
  EXPECT_FALSE(Label->ImplWaits());
}

TEST(ApplicationTest, EndingTheSessionTerminatesThenRunsTheShutdownOrDestroysTheForms) {
  {
    TApplication App("probe");
    TProbeForm* Main = nullptr;
    TProbeForm::Reference = &Main;
    App.CreateForm(Main);
    Main->SetName("Main");
    FreedForms.clear();
    // With no OnEndSession handler, EndSession terminates the application and frees its forms,
    // which clears the main form.
    App.EndSession();
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(FreedForms, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(App.MainForm(), nullptr);
  }
  TApplication App("probe");
  TForm* Main = nullptr;
  App.CreateForm(Main);
  std::vector<std::string> Steps;
  // The handler records whether Terminated is already set when it runs.
  App.OnEndSession = [&] {
    Steps.push_back(App.Terminated() ? "shutdown after terminate" : "shutdown before terminate");
  };
  App.EndSession();
  EXPECT_EQ(Steps, (std::vector<std::string>{"shutdown after terminate"}));
}

TEST(ApplicationTest, EscapingExceptionsAreShownTitledWithTheAppTitleAndAbortIsDropped) {
  struct Row {
    std::function<void()> Throw;
    std::vector<std::string> Expected;
  };
  const Row Rows[] = {
      {[] { throw Exception("Boom"); }, {"Boom"}},
      {[] { throw std::runtime_error("plain"); }, {"plain"}},
      {[] { throw 42; }, {"Unknown exception"}},
      {[] { Abort(); }, {}},
      {[] {}, {}},
  };
  for (const Row& R : Rows) {
    ErrorBoxRecorder::Clear();
    // SafeDispatch shows the message of a thrown Exception or std::runtime_error, and "Unknown
    // exception" for other types. An Abort, or no throw at all, shows no box.
    SafeDispatch(R.Throw);
    std::vector<std::string> Shown;
    for (const ErrorBox& Box : ErrorBoxRecorder::Boxes()) {
      EXPECT_EQ(Box.Title, Application->Title());
      Shown.push_back(Box.Text);
    }
    EXPECT_EQ(Shown, R.Expected);
  }
}

} // namespace
