/*
 * Reaches from toolkit objects to the Qt objects behind their implementations; each lookup returns
 * nullptr when the object has no Qt implementation of that kind.
 */
#include "toolkit/qt/QtAccess.h"

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtForm.h"

QWidget* QtWidget(TControl& Control) {
  TQtControl* Impl = TQtControl::Of(Control);
  return Impl != nullptr ? Impl->Widget() : nullptr;
}

QWidget* QtClientWidget(TCustomForm& Form) {
  auto* Impl = dynamic_cast<TQtForm*>(Form.Impl());
  return Impl != nullptr ? Impl->Client() : nullptr;
}

QTimer* QtTimer(TTimer& Timer) {
  return Timer.Impl() != nullptr ? QtTimerOf(*Timer.Impl()) : nullptr;
}
