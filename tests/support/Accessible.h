#pragma once
// A control as assistive technology sees it: its accessibility interface.
// (Accessibility events need a platform bridge, which Qt's offscreen
// platform lacks; the AT-SPI check listens for them on a real bus.)

#include <QAccessible>
#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/qt/QtAccess.h"

inline QAccessibleInterface* Accessible(TControl& Control) {
  return QAccessible::queryAccessibleInterface(QtWidget(Control));
}
