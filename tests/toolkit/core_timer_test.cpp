// Timers in virtual time: which changes restart the countdown, and when a
// timer ticks at all.

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/fake/FakeBackend.h"
#include "toolkit/ExtCtrls.h"

namespace {

// Each row makes its change 300 virtual ms into a 1000 ms countdown and records when the first
// tick comes, measured from the start.
TEST(TimerTest, OnlyANewIntervalOrAStartFromStoppedRestartsTheCountdown) {
  struct TRow {
    const char* Name;
    std::function<void(TTimer&)> Change;
    // Virtual ms from the start to the first tick.
    unsigned FirstTick;
  };
  // Each change comes 300 ms into a 1000 ms countdown.
  const TRow Rows[] = {
      {"enable while running", [](TTimer& T) { T.SetEnabled(true); }, 1000},
      {"same interval", [](TTimer& T) { T.SetInterval(1000); }, 1000},
      {"other handler", [](TTimer& T) { T.SetOnTimer(T.OnTimer()); }, 1000},
      {"new interval", [](TTimer& T) { T.SetInterval(500); }, 800},
      {"disable, then enable",
       [](TTimer& T) {
         T.SetEnabled(false);
         T.SetEnabled(true);
       },
       1300},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TTimer Timer(nullptr);
    // The FakeBackend virtual clock carries on from earlier rows and tests, so tick times are
    // measured from this snapshot.
    unsigned long long Start = FakeBackend().Now;
    unsigned long long Ticked = 0;
    Timer.SetOnTimer([&](TObject*) {
      // Only the first tick is recorded; later ticks during the 1100 ms pump would otherwise
      // overwrite it.
      if (Ticked == 0) {
        Ticked = FakeBackend().Now - Start;
      }
    });
    // The change comes at 300 ms and the further 1100 ms reaches 1400 ms, past the latest expected
    // tick: disabling then enabling restarts 1000 ms at 300, giving 1300, while a new 500 ms
    // interval gives 300 + 500 = 800.
    FakeBackend().PumpTimers(300);
    Row.Change(Timer);
    FakeBackend().PumpTimers(1100);
    EXPECT_EQ(Ticked, Row.FirstTick);
  }
}

TEST(TimerTest, TicksOnlyWhileEnabledWithAnIntervalAndAHandler) {
  struct TRow {
    const char* Name;
    bool Enabled;
    unsigned Interval;
    bool Handler;
    int Ticks;
  };
  const TRow Rows[] = {
      {"running", true, 100, true, 5},
      {"disabled", false, 100, true, 0},
      {"no interval", true, 0, true, 0},
      {"no handler", true, 100, false, 0},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TTimer Timer(nullptr);
    int Ticks = 0;
    Timer.SetEnabled(Row.Enabled);
    Timer.SetInterval(Row.Interval);
    if (Row.Handler) {
      Timer.SetOnTimer([&Ticks](TObject*) { ++Ticks; });
    }
    // With a 100 ms interval, 550 ms holds ticks at 100, 200, 300, 400 and 500, which is five.
    FakeBackend().PumpTimers(550);
    EXPECT_EQ(Ticks, Row.Ticks);
    // Active() is expected to be true only for the row that ticks.
    EXPECT_EQ(Timer.Active(), Row.Ticks > 0);
  }
}

} // namespace
