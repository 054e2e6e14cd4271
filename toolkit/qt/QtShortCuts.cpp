/*
 * Turns Qt key presses into the toolkit's key codes and lets the form that owns a window act on a
 * key before the widget under it does. ToVirtualKey maps the key, and QtShortCut adds Shift, Ctrl
 * and Alt. The filter, installed on the whole application, hands every key press to its window's
 * form and swallows it when the form runs a shortcut.
 */
#include "toolkit/qt/QtShortCuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccessible.h"

namespace {

// Letters and digits keep Qt's own value, which is their uppercase character code. F1 to F12 are
// counted up from VK_F1, so Key_F5 gives VK_F1 + 4.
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
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  case Qt::Key_Menu:
    return VK_APPS;
  // Any other key gives 0, which QtShortCut answers with scNone.
  default:
    return 0;
  }
}

} // namespace

TShortCut QtShortCut(const QKeyEvent& Event) {
  const std::uint8_t Key = ToVirtualKey(Event.key());
  if (Key == 0) {
    return scNone;
  }
  // Only Shift, Ctrl and Alt take part; Meta and keypad flags are dropped.
  const Qt::KeyboardModifiers Modifiers = Event.modifiers();
  return ShortCut(Key, Modifiers & Qt::ShiftModifier, Modifiers & Qt::ControlModifier,
                  Modifiers & Qt::AltModifier);
}

namespace {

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
    // The event is swallowed only when the window is a form and the form ran the shortcut;
    // otherwise the key goes on to its widget.
    return Form != nullptr && Form->DoShortCut(QtShortCut(static_cast<QKeyEvent&>(*Event)));
  }
};

} // namespace

std::unique_ptr<QObject> CreateQtShortCutFilter() {
  auto Filter = std::make_unique<TShortCutFilter>();
  // Installed on the application, the filter sees the events of every object before their targets
  // do.
  QCoreApplication::instance()->installEventFilter(Filter.get());
  return Filter;
}
