// Timers on a real event loop: ticks arrive until disabled, and enabling a
// running timer does not restart its countdown.

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/ExtCtrls.h"

namespace {

class TimerContractTest : public ContractFixture {
protected:
  // A running timer that records the order of its ticks among the others'.
  TTimer& NewTimer(unsigned Interval, int& FirstTick) {
    auto* Timer = new TTimer(&NewForm());
    Timer->SetInterval(Interval);
    Timer->SetOnTimer([this, &FirstTick](TObject*) {
      if (FirstTick == 0) {
        FirstTick = ++Ticks;
      }
    });
    return *Timer;
  }

  int Ticks = 0;
};

TEST_F(TimerContractTest, EnablingARunningTimerKeepsItsCountdown) {
  // Both start together; halfway, one is restarted and the other enabled
  // again. The restarted one is due later, so the other must tick first,
  // however slowly the machine runs.
  int KeptTick = 0;
  int RestartedTick = 0;
  TTimer& Kept = NewTimer(1000, KeptTick);
  TTimer& Restarted = NewTimer(1000, RestartedTick);
  Drive().PumpMessages(300);
  Restarted.SetEnabled(false);
  Restarted.SetEnabled(true);
  Kept.SetEnabled(true);
  ASSERT_TRUE(Drive().PumpUntil([&] { return KeptTick != 0 && RestartedTick != 0; }));
  EXPECT_LT(KeptTick, RestartedTick);
}

TEST_F(TimerContractTest, TicksArriveUntilDisabled) {
  int Count = 0;
  auto* Timer = new TTimer(&NewForm());
  Timer->SetInterval(1);
  Timer->SetOnTimer([&Count](TObject*) { ++Count; });
  ASSERT_TRUE(Drive().PumpUntil([&] { return Count >= 2; }));
  Timer->SetEnabled(false);
  const int Stopped = Count;
  Drive().PumpMessages(50);
  EXPECT_EQ(Count, Stopped);
}

} // namespace
