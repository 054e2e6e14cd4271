#pragma once
// What assistive technology sees of our controls: each widget knows its
// control, panels with a click handler are buttons, labels are text (a
// status line when their text is live), and a changed caption is announced.

class QObject;
class QWidget;
class TControl;

// Installs the interfaces for our widgets; safe to call again.
void InstallQtAccessibility();
// Ties Widget to the control it implements.
void TagQtWidget(QWidget& Widget, TControl& Control);
// The control that Object implements, if any.
TControl* ControlOfQtWidget(const QObject* Object);
// The control's name, caption or live setting may have changed.
void UpdateQtAccessible(TControl& Control, QWidget& Widget);
