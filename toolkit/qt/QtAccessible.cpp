#include "toolkit/qt/QtAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtConvert.h"

namespace {

constexpr const char* ControlProperty = "velloranControl";
// The caption last told to assistive technology.
constexpr const char* CaptionProperty = "velloranCaption";

QString NameOf(const TControl& Control) {
  return ToQString(Control.AccessibleName().empty() ? Control.Caption() : Control.AccessibleName());
}

// A panel that runs an action when clicked is a button: its press action
// and its shortcut run the click the way the mouse does.
class TAccessiblePanel : public QAccessibleWidget {
public:
  TAccessiblePanel(QWidget* Widget, TControl& Control)
      : QAccessibleWidget(Widget, QAccessible::Button), FControl(Control) {}

  QAccessible::Role role() const override {
    return Clickable() ? QAccessible::Button : QAccessible::Pane;
  }
  QString text(QAccessible::Text Kind) const override {
    switch (Kind) {
    case QAccessible::Name:
      return NameOf(FControl);
    case QAccessible::Accelerator:
      return ShortCutText();
    default:
      return QAccessibleWidget::text(Kind);
    }
  }
  QStringList actionNames() const override {
    return Clickable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
  }
  void doAction(const QString& Action) override {
    if (Action == pressAction() && Clickable()) {
      FControl.Press();
      return;
    }
    QAccessibleWidget::doAction(Action);
  }
  QStringList keyBindingsForAction(const QString& Action) const override {
    if (Action == pressAction() && !ShortCutText().isEmpty()) {
      return {ShortCutText()};
    }
    return QAccessibleWidget::keyBindingsForAction(Action);
  }

private:
  bool Clickable() const { return static_cast<bool>(FControl.OnClick); }
  QString ShortCutText() const { return ToQString(ShortCutToText(FControl.ShortCut())); }

  TControl& FControl;
};

// A label reads as its caption; a live one is a status line (polite) or
// an alert (assertive).
class TAccessibleLabel : public QAccessibleWidget {
public:
  TAccessibleLabel(QWidget* Widget, TControl& Control)
      : QAccessibleWidget(Widget, QAccessible::StaticText), FControl(Control) {}

  QAccessible::Role role() const override {
    switch (FControl.LiveSetting()) {
    case lsPolite:
      return QAccessible::StatusBar;
    case lsAssertive:
      return QAccessible::AlertMessage;
    case lsOff:
      break;
    }
    return QAccessible::StaticText;
  }
  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Name) {
      return NameOf(FControl);
    }
    return QAccessibleWidget::text(Kind);
  }

private:
  TControl& FControl;
};

QAccessibleInterface* Factory(const QString& /*ClassName*/, QObject* Object) {
  auto* Widget = qobject_cast<QWidget*>(Object);
  TControl* Control = ControlOfQtWidget(Object);
  if (Widget == nullptr || Control == nullptr) {
    return nullptr;
  }
  if (dynamic_cast<TPanel*>(Control) != nullptr) {
    return new TAccessiblePanel(Widget, *Control);
  }
  if (dynamic_cast<TLabel*>(Control) != nullptr) {
    return new TAccessibleLabel(Widget, *Control);
  }
  if (dynamic_cast<TBevel*>(Control) != nullptr) {
    return new QAccessibleWidget(Widget, QAccessible::Separator);
  }
  // Edit boxes, text areas and forms keep the interface of their widget
  // class, named through the widget's accessible name.
  return nullptr;
}

} // namespace

void InstallQtAccessibility() {
  static bool Installed = false;
  if (!Installed) {
    QAccessible::installFactory(Factory);
    Installed = true;
  }
}

void TagQtWidget(QWidget& Widget, TControl& Control) {
  Widget.setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(&Control)));
}

TControl* ControlOfQtWidget(const QObject* Object) {
  if (Object == nullptr) {
    return nullptr;
  }
  return static_cast<TControl*>(Object->property(ControlProperty).value<void*>());
}

void UpdateQtAccessible(TControl& Control, QWidget& Widget) {
  const QString Name = ToQString(Control.AccessibleName());
  if (Widget.accessibleName() != Name) {
    Widget.setAccessibleName(Name);
  }
  const QString Caption = ToQString(Control.Caption());
  const QVariant Told = Widget.property(CaptionProperty);
  if (Told.isValid() && Told.toString() == Caption) {
    return;
  }
  Widget.setProperty(CaptionProperty, Caption);
  if (!Told.isValid()) {
    return;
  }
  // Reaches AT-SPI as object:property-change:accessible-name, which a
  // screen reader takes up for a status line.
  QAccessibleEvent NameChanged(&Widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&NameChanged);
  // A live text that appears is also raised as an alert, for bridges that
  // announce those; one that is cleared is not.
  if (Control.LiveSetting() != lsOff && !Caption.isEmpty()) {
    QAccessibleEvent Alert(&Widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&Alert);
  }
}
