/*
 * Lets screen readers and other assistive technology read and drive toolkit controls through Qt's
 * accessibility framework. TagQtWidget stores the control's address on its widget, and the factory
 * that InstallQtAccessibility registers reads it back to pick an interface by class: panels as
 * buttons or panes, labels as text, bevels as separators, text views as editable text. The
 * interfaces ask the control and the view at each query instead of copying their state.
 * UpdateQtAccessible keeps the widget's name in step and announces captions that change after the
 * first one.
 */
#include "toolkit/qt/QtAccessible.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "toolkit/Accessibility.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextBreaks.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtTextView.h"

namespace {

// Set by TagQtWidget; a widget must carry it before Qt asks for its interface, or this file's
// factory gives it none.
constexpr const char* ControlProperty = "velloranControl";
// The caption last told to assistive technology.
constexpr const char* CaptionProperty = "velloranCaption";

QString NameOf(const TControl& Control) {
  return ToQString(AccessibleNameOf(Control));
}

// A panel that runs an action when clicked is a button: its press action
// and its shortcut run the click the way the mouse does.
class TAccessiblePanel : public QAccessibleWidget {
public:
  TAccessiblePanel(QWidget* Widget, TControl& Control)
      : QAccessibleWidget(Widget, QAccessible::Button), FControl(Control) {}

  // Asked at each query, so a panel turns between button and pane as AccessibleRole changes,
  // whatever role the constructor gave.
  QAccessible::Role role() const override {
    return AccessibleRole(FControl) == TAccessibleRole::Button ? QAccessible::Button
                                                               : QAccessible::Pane;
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
    // The press action is listed only while the panel is pressable; otherwise the widget's own
    // actions stand.
    return Clickable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
  }
  void doAction(const QString& Action) override {
    // Pressability is checked again at the call, so a client holding the action name cannot press
    // a panel that has stopped being pressable.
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
  bool Clickable() const { return AccessiblePressable(FControl); }
  QString ShortCutText() const { return ToQString(AccessibleKey(FControl)); }

  TControl& FControl;
};

// A label reads as its caption; a live one is a status line (polite) or
// an alert (assertive).
class TAccessibleLabel : public QAccessibleWidget {
public:
  TAccessibleLabel(QWidget* Widget, TControl& Control)
      : QAccessibleWidget(Widget, QAccessible::StaticText), FControl(Control) {}

  QAccessible::Role role() const override {
    switch (AccessibleRole(FControl)) {
    case TAccessibleRole::StatusLine:
      return QAccessible::StatusBar;
    case TAccessibleRole::Alert:
      return QAccessible::AlertMessage;
    default:
      return QAccessible::StaticText;
    }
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

// An edit box or text area: editable text read through the view, named by
// the control.
class TAccessibleText : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
  TAccessibleText(TTextView* View, TControl& Control)
      : QAccessibleWidget(View, QAccessible::EditableText), FControl(Control) {}

  QAccessible::State state() const override {
    QAccessible::State State = QAccessibleWidget::state();
    // Editable and read-only both come from IsReadOnly and always disagree; text counts as
    // selectable even when it cannot be edited.
    State.editable = !View()->IsReadOnly();
    State.readOnly = View()->IsReadOnly();
    State.multiLine = !View()->IsSingleLine();
    State.selectableText = true;
    return State;
  }
  QString text(QAccessible::Text Kind) const override {
    switch (Kind) {
    case QAccessible::Name:
      return NameOf(FControl);
    case QAccessible::Value:
      return View()->Text();
    default:
      return QAccessibleWidget::text(Kind);
    }
  }
  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    // A read-only view gives no editable interface, so clients cannot reach deleteText, insertText
    // or replaceText on it.
    if (Type == QAccessible::EditableTextInterface && !View()->IsReadOnly()) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(Type);
  }

  // One selection at most, reported low to high: anchor 7 and caret 3 give 3..7; any other index,
  // or no selection, gives 0..0.
  void selection(int Index, int* Start, int* End) const override {
    *Start = *End = 0;
    if (Index == 0 && selectionCount() == 1) {
      *Start = int(std::min(View()->AnchorPosition(), View()->CaretPosition()));
      *End = int(std::max(View()->AnchorPosition(), View()->CaretPosition()));
    }
  }
  int selectionCount() const override {
    return View()->AnchorPosition() != View()->CaretPosition() ? 1 : 0;
  }
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  void removeSelection(int /*Index*/) override { View()->Deselect(); }
  void setSelection(int /*Index*/, int Start, int End) override {
    // Both ends are clamped to the text; their order is passed to the view as given.
    View()->SetSelection(Clamped(Start), Clamped(End));
  }
  int cursorPosition() const override { return int(View()->CaretPosition()); }
  void setCursorPosition(int Position) override {
    View()->SetSelection(Clamped(Position), Clamped(Position));
  }
  QString text(int Start, int End) const override {
    // Both ends are clamped first: with 10 units, text(4, 99) is mid(4, 6), the last six.
    const qsizetype From = Clamped(Start);
    return View()->Text().mid(From, Clamped(End) - From);
  }
  int characterCount() const override { return int(View()->Text().size()); }
  QRect characterRect(int Offset) const override {
    // The box is in viewport coordinates; only its corner is mapped to the screen, and its size is
    // kept.
    const QRect Box = View()->CharacterBox(Clamped(Offset));
    return QRect(View()->viewport()->mapToGlobal(Box.topLeft()), Box.size());
  }
  int offsetAtPoint(const QPoint& Point) const override {
    return int(View()->PositionAt(View()->viewport()->mapFromGlobal(Point)));
  }
  // Handled as placing the caret at End, which also drops any selection; Start is not used.
  void scrollToSubstring(int /*Start*/, int End) override { setCursorPosition(End); }
  QString attributes(int Offset, int* Start, int* End) const override {
    *Start = *End = Offset;
    return {};
  }

  // Boundaries come from the editor: grapheme clusters, its word steps,
  // rows as shown, lines as separated.
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                       int* End) const override {
    const auto [From, To] = BoundaryAt(Clamped(Offset), Type);
    *Start = int(From);
    *End = int(To);
    return text(*Start, *End);
  }
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                           int* End) const override {
    const auto [From, To] = BoundaryAt(Clamped(Offset), Type);
    // A unit starting at 0 has none before it; -1 for both ends marks that.
    if (From == 0) {
      *Start = *End = -1;
      return {};
    }
    // The unit before is the one holding From - 1: in "ab\ncd" at offset 4, the paragraph from 3
    // leads to the one holding 2, which is 0..3.
    const auto Before = BoundaryAt(From - 1, Type);
    *Start = int(Before.first);
    *End = int(Before.second);
    return text(*Start, *End);
  }
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                          int* End) const override {
    const auto [From, To] = BoundaryAt(Clamped(Offset), Type);
    // No unit follows one that reaches the text's end, or an empty one, which gives no later
    // position to start from.
    if (To >= std::size_t(characterCount()) || To == From) {
      *Start = *End = -1;
      return {};
    }
    const auto After = BoundaryAt(To, Type);
    *Start = int(After.first);
    *End = int(After.second);
    return text(*Start, *End);
  }

  void deleteText(int Start, int End) override { replaceText(Start, End, {}); }
  void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
  void replaceText(int Start, int End, const QString& Text) override {
    // Goes through the view's selection, so afterwards the selection is wherever ReplaceSelection
    // leaves it, not where the client's was.
    View()->SetSelection(Clamped(Start), Clamped(End));
    View()->ReplaceSelection(Text);
  }

private:
  TTextView* View() const { return static_cast<TTextView*>(widget()); }
  // Offsets are UTF-16 units of the view's text; with 10 units, -3 becomes 0 and 15 becomes 10.
  qsizetype Clamped(int Offset) const {
    return std::clamp<qsizetype>(Offset, 0, View()->Text().size());
  }

  // The half-open range, in UTF-16 units of the editor's characters, of the unit of Type that
  // holds Offset.
  std::pair<std::size_t, std::size_t> BoundaryAt(qsizetype Offset,
                                                 QAccessible::TextBoundaryType Type) const {
    const TTextEditor<QString>& Editor = View()->Editor();
    const std::u16string_view Chars = Editor.Chars();
    const auto Pos = std::size_t(Offset);
    switch (Type) {
    case QAccessible::CharBoundary: {
      // A character is a grapheme cluster: from its start at or before Pos to the next cluster's
      // start.
      const std::size_t From = GraphemeStart(Chars, Pos);
      return {From, NextGrapheme(Chars, From)};
    }
    case QAccessible::WordBoundary:
      return WordAt(Chars, Pos);
    case QAccessible::LineBoundary: {
      // Lines are rows as the editor lays them out; a row ends where the next one starts, and the
      // last one ends at the text's end.
      const std::size_t Row = Editor.RowOf(Pos);
      const std::size_t End = Row + 1 < Editor.RowCount() ? Editor.RowStart(Row + 1) : Chars.size();
      return {Editor.RowStart(Row), End};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary: {
      // Sentence and paragraph both mean the stretch between line feeds, its own '\n' included;
      // with no earlier line feed, npos + 1 wraps to 0. In "ab\ncd" at 4, From is 3 and To is 5.
      const std::size_t From = Pos == 0 ? 0 : Chars.rfind(u'\n', Pos - 1) + 1;
      const std::size_t Break = Chars.find(u'\n', Pos);
      return {From, Break == std::u16string_view::npos ? Chars.size() : Break + 1};
    }
    case QAccessible::NoBoundary:
    default:
      return {0, Chars.size()};
    }
  }

  TControl& FControl;
};

// Qt asks this for each object; nullptr leaves the object to other factories or Qt's default. The
// tests run in order and the first match wins; the last one tests the widget, so any tagged
// control whose widget is a TTextView reads as text.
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
    // A bevel needs no behaviour of its own, so the plain widget interface with the separator role
    // serves.
    return new QAccessibleWidget(Widget, QAccessible::Separator);
  }
  if (auto* View = dynamic_cast<TTextView*>(Widget)) {
    return new TAccessibleText(View, *Control);
  }
  // Forms keep the interface of their widget class.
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
  // Only the address is stored, as a void pointer; the control has to outlive the widget's use of
  // it.
  Widget.setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(&Control)));
}

TControl* ControlOfQtWidget(const QObject* Object) {
  if (Object == nullptr) {
    return nullptr;
  }
  // An untagged object's property is an invalid QVariant, whose void* value is nullptr.
  return static_cast<TControl*>(Object->property(ControlProperty).value<void*>());
}

void UpdateQtAccessible(TControl& Control, QWidget& Widget) {
  const QString Name = ToQString(Control.AccessibleName());
  // The name is set only on a real change, so repeated updates leave the widget as it is.
  if (Widget.accessibleName() != Name) {
    Widget.setAccessibleName(Name);
  }
  const QString Caption = ToQString(Control.Caption());
  const QVariant Told = Widget.property(CaptionProperty);
  if (Told.isValid() && Told.toString() == Caption) {
    return;
  }
  Widget.setProperty(CaptionProperty, Caption);
  // The first caption seen is only recorded: with "" at creation and later "Saved", events are
  // sent only for "Saved".
  if (!Told.isValid()) {
    return;
  }
  // Reaches AT-SPI as object:property-change:accessible-name, which a
  // screen reader takes up for a status line.
  QAccessibleEvent NameChanged(&Widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&NameChanged);
  // A live text that appears is also raised as an alert, for bridges that
  // announce those; one that is cleared is not.
  if (AccessibleLive(Control) && !Caption.isEmpty()) {
    QAccessibleEvent Alert(&Widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&Alert);
  }
}
