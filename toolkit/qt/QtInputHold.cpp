/*
 * Queues the user's input while any hold is open and replays it afterwards. One object, parented
 * to the application, counts the holds. The first Hold sets a busy cursor and installs the object
 * as an application-wide event filter. The filter clones each input event aimed at a widget or
 * window into a queue and swallows the original. When the last Release brings the count to zero,
 * the cursor is restored and Deliver later resends the queue in order from the event loop; the
 * filter stays until the queue is empty.
 */
#include "toolkit/qt/QtInputHold.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <utility>

namespace {

bool IsInput(QEvent::Type Type) {
  switch (Type) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::InputMethod:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
    return true;
  default:
    return false;
  }
}

class THeldInput : public QObject {
public:
  static THeldInput& Instance() {
    // Goes with the application.
    static QPointer<THeldInput> Held;
    if (Held.isNull()) {
      Held = new THeldInput(QCoreApplication::instance());
    }
    return *Held;
  }

  void Hold() {
    if (FHolds++ == 0) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    if (!FFiltering) {
      QCoreApplication::instance()->installEventFilter(this);
      FFiltering = true;
    }
  }

  void Release() {
    // A Release without a matching Hold leaves the count at zero and does nothing; Hold, Hold,
    // Release leaves one hold open and the busy cursor on.
    if (FHolds > 0 && --FHolds == 0) {
      QGuiApplication::restoreOverrideCursor();
      // Delivered from the event loop, not from inside whatever released
      // the hold (a text view being destroyed); input that comes in the
      // meantime still queues behind what is held.
      QMetaObject::invokeMethod(
          this, [this] { Deliver(); }, Qt::QueuedConnection);
    }
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Events that Deliver is resending pass through here, or they would be queued again.
    if (FDelivering > 0 || !IsInput(Event->type()) ||
        !(Watched->isWidgetType() || Watched->isWindowType())) {
      return false;
    }
    FHeld.emplace_back(QPointer<QObject>(Watched), std::unique_ptr<QEvent>(Event->clone()));
    return true;
  }

private:
  using QObject::QObject;

  void Deliver() {
    // A delivered event that opens a new hold stops this loop, and the rest stay queued for the
    // next release.
    while (FHolds == 0 && !FHeld.empty()) {
      auto [Receiver, Event] = std::move(FHeld.front());
      FHeld.pop_front();
      if (Receiver) {
        ++FDelivering;
        QCoreApplication::sendEvent(Receiver, Event.get());
        --FDelivering;
      }
    }
    if (FHolds == 0 && FHeld.empty() && FFiltering) {
      QCoreApplication::instance()->removeEventFilter(this);
      FFiltering = false;
    }
  }

  int FHolds = 0;
  int FDelivering = 0;
  bool FFiltering = false;
  std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
};

} // namespace

void TInputHold::Hold() {
  THeldInput::Instance().Hold();
}

void TInputHold::Release() {
  THeldInput::Instance().Release();
}
