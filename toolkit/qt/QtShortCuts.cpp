#include "toolkit/qt/QtShortCuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccessible.h"

namespace {

std::uint8_t ToVirtualKey(int Key) {
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9)) {
    return static_cast<std::uint8_t>(Key);
  }
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12) {
    return static_cast<std::uint8_t>(VK_F1 + (Key - Qt::Key_F1));
  }
  switch (Key) {
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Tab:
    return VK_TAB;
  case Qt::Key_Backspace:
    return VK_BACK;
  case Qt::Key_Space:
    return VK_SPACE;
  default:
    return 0;
  }
}

TShortCut ToShortCut(const QKeyEvent& Event) {
  const std::uint8_t Key = ToVirtualKey(Event.key());
  if (Key == 0) {
    return scNone;
  }
  const Qt::KeyboardModifiers Modifiers = Event.modifiers();
  return ShortCut(Key, Modifiers & Qt::ShiftModifier, Modifiers & Qt::ControlModifier,
                  Modifiers & Qt::AltModifier);
}

class TShortCutFilter : public QObject {
protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) {
      return false;
    }
    auto* Widget = qobject_cast<QWidget*>(Watched);
    if (Widget == nullptr) {
      return false;
    }
    auto* Form = dynamic_cast<TCustomForm*>(ControlOfQtWidget(Widget->window()));
    return Form != nullptr && Form->DoShortCut(ToShortCut(static_cast<QKeyEvent&>(*Event)));
  }
};

} // namespace

std::unique_ptr<QObject> CreateQtShortCutFilter() {
  auto Filter = std::make_unique<TShortCutFilter>();
  QCoreApplication::instance()->installEventFilter(Filter.get());
  return Filter;
}
