#pragma once
// For tests: the Qt objects behind toolkit objects.

class QTimer;
class QWidget;
class TControl;
class TCustomForm;
class TTimer;

// The control's widget; for a form, its top-level window.
QWidget* QtWidget(TControl& Control);
// The widget that a form paints its client area on.
QWidget* QtClientWidget(TCustomForm& Form);
QTimer* QtTimer(TTimer& Timer);
