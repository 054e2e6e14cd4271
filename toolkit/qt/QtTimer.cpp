// Timers.

#include <QTimer>

#include "toolkit/ExtCtrls.h"
#include "toolkit/qt/QtFactories.h"

namespace {

// Backs a TTimer with a QTimer. Start and Stop drive the QTimer, and each timeout calls the
// owner's DoTimer, so the owner must outlive this object. QtTimerOf hands back the QTimer of an
// implementation made here, or null for any other.
class TQtTimer : public ITimerImpl {
public:
  explicit TQtTimer(TTimer& Owner) {
    // Precise, so that a countdown ends when its interval says.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [&Owner] { Owner.DoTimer(); });
  }
  void Start(unsigned Interval) override { FTimer.start(static_cast<int>(Interval)); }
  void Stop() override { FTimer.stop(); }
  QTimer& Timer() { return FTimer; }

private:
  QTimer FTimer;
};

} // namespace

std::unique_ptr<ITimerImpl> CreateQtTimer(TTimer& Owner) {
  return std::make_unique<TQtTimer>(Owner);
}

QTimer* QtTimerOf(ITimerImpl& Impl) {
  auto* Timer = dynamic_cast<TQtTimer*>(&Impl);
  return Timer != nullptr ? &Timer->Timer() : nullptr;
}
