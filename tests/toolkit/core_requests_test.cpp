// Requests: work off the event loop, ends in the order asked for, errors
// reported as any handler's, and nothing left behind when cancelled.

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/fake/FakeBackend.h"
#include "toolkit/Forms.h"

namespace {

// Delivers posted steps until no request is left (a generous limit).
void Settle() {
  for (int I = 0; I < 10000 && Application->Requests()->Busy(); ++I) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(Application->Requests()->Busy());
}

class RequestsTest : public ::testing::Test {
protected:
  void SetUp() override { ErrorBoxRecorder::Clear(); }
  void TearDown() override { Application->Requests()->Cancel(); }

  TRequests& Requests() { return *Application->Requests(); }
  std::vector<std::string> Seen;
};

TEST_F(RequestsTest, EachRequestStartsWhenTheOneBeforeEndedAndStepsWaitTheirTurn) {
  std::promise<void> Gate;
  std::shared_future<void> Open = Gate.get_future().share();
  const std::thread::id Gui = std::this_thread::get_id();
  std::thread::id Worker;

  Requests().Run([&] { Seen.push_back("begin 1"); },
                 [&, Open] {
                   Worker = std::this_thread::get_id();
                   Open.wait();
                 },
                 [&] { Seen.push_back("done 1"); });
  Requests().After([&] { Seen.push_back("step"); });
  Requests().Run([&] { Seen.push_back("begin 2"); }, [] {}, [&] { Seen.push_back("done 2"); });

  // The first works; the rest wait, and the event loop goes on.
  Application->ProcessMessages();
  EXPECT_EQ(Seen, std::vector<std::string>{"begin 1"});
  EXPECT_TRUE(Requests().Busy());
  EXPECT_TRUE(FakeBackend().Busy);

  Gate.set_value();
  Settle();
  EXPECT_EQ(Seen, (std::vector<std::string>{"begin 1", "done 1", "step", "begin 2", "done 2"}));
  EXPECT_NE(Worker, Gui);
  EXPECT_FALSE(FakeBackend().Busy);

  // With nothing waiting, a step runs at once.
  Requests().After([&] { Seen.push_back("now"); });
  EXPECT_EQ(Seen.back(), "now");
}

TEST_F(RequestsTest, AnErrorEndsItsRequestInTheErrorBoxAndTheNextOneRuns) {
  struct Row {
    const char* Name;
    bool FailBegin;
    bool FailWork;
    bool FailDone;
    std::vector<std::string> Expected;
  };
  const Row Rows[] = {
      {"begin", true, false, false, {"next"}},
      {"work", false, true, false, {"begin", "next"}},
      {"done", false, false, true, {"begin", "next"}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Seen.clear();
    ErrorBoxRecorder::Clear();
    auto Fail = [](bool Fails) {
      if (Fails) {
        throw std::runtime_error("no timers left");
      }
    };
    bool BusyAtTheEnd = false;
    Requests().Run(
        [&] {
          Fail(R.FailBegin);
          Seen.push_back("begin");
        },
        [&] { Fail(R.FailWork); },
        [&] {
          BusyAtTheEnd = FakeBackend().Busy;
          Fail(R.FailDone);
          Seen.push_back("done");
        });
    Requests().After([&] { Seen.push_back("next"); });
    Settle();
    EXPECT_EQ(Seen, R.Expected);
    // The work was over: no busy cursor over what its end shows.
    EXPECT_FALSE(BusyAtTheEnd);
    EXPECT_FALSE(FakeBackend().Busy);
    ASSERT_EQ(ErrorBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxRecorder::Boxes()[0].Text, "no timers left");
  }
}

TEST_F(RequestsTest, CancelWaitsForTheWorkAndEndsNothing) {
  std::promise<void> Gate;
  std::shared_future<void> Open = Gate.get_future().share();
  bool Worked = false;
  Requests().Run(
      nullptr,
      [&, Open] {
        Open.wait();
        Worked = true;
      },
      [&] { Seen.push_back("done"); });
  Requests().After([&] { Seen.push_back("step"); });
  std::thread Opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Gate.set_value();
  });
  Requests().Cancel();
  Opener.join();
  EXPECT_TRUE(Worked);
  EXPECT_FALSE(Requests().Busy());
  EXPECT_FALSE(FakeBackend().Busy);
  // The work's end was posted; it finds nothing to end.
  Application->ProcessMessages();
  EXPECT_TRUE(Seen.empty());

  // Requests made afterwards run as usual.
  Requests().Run(
      nullptr, [] {}, [&] { Seen.push_back("later"); });
  Settle();
  EXPECT_EQ(Seen, std::vector<std::string>{"later"});
}

} // namespace
