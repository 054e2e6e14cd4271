// Timers on Qt: which changes restart the QTimer's countdown.

#include <functional>

#include <QProperty>
#include <QTimer>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"

namespace {

// Each timer gets a fresh form and a one-minute interval, long enough that no tick is expected
// during a row. Ticks counts any tick that does occur.
class QtTimerTest : public QtFormFixture {
protected:
  // A running timer that counts its ticks.
  TTimer& NewTimer() {
    auto* Timer = new TTimer(&NewForm());
    Timer->SetInterval(60000);
    Timer->SetOnTimer([this](TObject*) { ++Ticks; });
    return *Timer;
  }

  int Ticks = 0;
};

TEST_F(QtTimerTest, OnlyANewIntervalOrAStartFromStoppedRestartsTheCountdown) {
  struct TRow {
    const char* Name;
    std::function<void(TTimer&)> Change;
    bool Restarts;
    int Interval;
  };
  const TRow Rows[] = {
      {"enable while running", [](TTimer& T) { T.SetEnabled(true); }, false, 60000},
      {"same interval", [](TTimer& T) { T.SetInterval(60000); }, false, 60000},
      {"other handler", [](TTimer& T) { T.SetOnTimer([](TObject*) {}); }, false, 60000},
      {"new interval", [](TTimer& T) { T.SetInterval(3000); }, true, 3000},
      {"disable, then enable",
       [](TTimer& T) {
         T.SetEnabled(false);
         T.SetEnabled(true);
       },
       true, 60000},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // A new timer per row, so one row's change cannot affect the next.
    TTimer& Timer = NewTimer();
    QTimer* Countdown = QtTimer(Timer);
    ASSERT_TRUE(Countdown->isActive());
    // Every stop and start of the QTimer shows here.
    int StartsAndStops = 0;
    // The notifier fires on every change of the QTimer's active state. Watch holds the
    // registration for the rest of the iteration.
    const auto Watch = Countdown->bindableActive().addNotifier([&] { ++StartsAndStops; });
    Row.Change(Timer);
    // Any stop or start counts as a restart, so "enable while running" and "same interval" must
    // cause none.
    EXPECT_EQ(StartsAndStops > 0, Row.Restarts);
    EXPECT_TRUE(Countdown->isActive());
    EXPECT_EQ(Countdown->interval(), Row.Interval);
  }
}

} // namespace
