#include "toolkit/qt/QtTextView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

namespace {

// A text area's margin round its text, as a text document has.
constexpr double AreaMargin = 4;
// Room between a line edit's contents rectangle and its text.
constexpr double EditMargin = 2;
constexpr double TabWidth = 80;

std::u16string_view CharsOf(const QString& Text) {
  return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<std::size_t>(Text.size())};
}

bool IsBlank(QChar C) {
  return C == u' ' || C == u'\t' || C == u'\n';
}

// What a run of characters looks like on the screen: control characters
// take the room of a blank and show as one.
QString Shown(QString Chars) {
  for (QChar& C : Chars) {
    if (C.unicode() < 0x20) {
      C = u' ';
    }
  }
  return Chars;
}

} // namespace

TTextView::TTextView(QWidget* Parent) : QAbstractScrollArea(Parent) {
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  MeasureFont();
  Relayout();
}

void TTextView::SetSingleLine(bool Value) {
  FSingleLine = Value;
  if (FSingleLine) {
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style's edit panel fills the box; its corners show the parent.
    viewport()->setAutoFillBackground(false);
  }
  MeasureFont();
  Relayout();
}

void TTextView::SetWordWrap(bool Value) {
  if (FWordWrap != Value) {
    FWordWrap = Value;
    Relayout();
  }
}

void TTextView::SetAlignment(Qt::Alignment Value) {
  FAlignment = Value;
  viewport()->update();
}

void TTextView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  RestartBlink();
  viewport()->update();
}

void TTextView::SetEditFrame(bool Value) {
  FEditFrame = Value;
  Relayout();
}

void TTextView::SetSelectionFollowsFocus(bool Value) {
  FSelectionFollowsFocus = Value;
  viewport()->update();
}

// Measuring ---------------------------------------------------------------

void TTextView::MeasureFont() {
  // Kerning would move characters by what their neighbours are; positions
  // are sums of single advances here.
  FFont = font();
  FFont.setKerning(false);
  const QFont& Font = FFont;
  const QFontMetricsF Metrics(Font);
  FAscent = Metrics.ascent();
  FRowHeight = FSingleLine ? QFontMetrics(Font).height() : std::ceil(Metrics.lineSpacing());
  const double Blank = Metrics.horizontalAdvance(u' ');
  const double Replacement = Metrics.horizontalAdvance(QChar(0xFFFD));
  FRows.SetMeasure([Metrics, Blank, Replacement](char16_t C) -> double {
    if (C == u'\t') {
      return TabWidth;
    }
    if (C < 0x20) {
      return Blank;
    }
    if (QChar::isHighSurrogate(C)) {
      return Replacement;
    }
    if (QChar::isLowSurrogate(C)) {
      return 0;
    }
    return Metrics.horizontalAdvance(QChar(C));
  });
}

QRectF TTextView::TextRect() const {
  const QRectF Area = viewport()->rect();
  if (!FSingleLine) {
    return Area.adjusted(AreaMargin, AreaMargin, -AreaMargin, -AreaMargin);
  }
  QStyleOptionFrame Panel;
  Panel.initFrom(this);
  Panel.rect = viewport()->rect();
  Panel.lineWidth =
      FEditFrame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Panel, this) : 0;
  const QRect Contents = style()->subElementRect(QStyle::SE_LineEditContents, &Panel, this);
  const double Top = Contents.y() + (Contents.height() - FRowHeight + 1) / 2;
  return {Contents.x() + EditMargin, std::floor(Top), Contents.width() - 2 * EditMargin,
          FRowHeight};
}

void TTextView::Relayout() {
  const double Wrap = FSingleLine || !FWordWrap ? 0 : std::max(1.0, TextRect().width());
  FRows.Layout(CharsOf(FText), !FSingleLine, Wrap);
  UpdateScrollBars();
}

void TTextView::UpdateScrollBars() {
  if (FSingleLine) {
    return;
  }
  const QSize Area = viewport()->size();
  const double Height = static_cast<double>(FRows.RowCount()) * FRowHeight + 2 * AreaMargin;
  verticalScrollBar()->setRange(0,
                                std::max(0, static_cast<int>(std::ceil(Height)) - Area.height()));
  verticalScrollBar()->setPageStep(Area.height());
  verticalScrollBar()->setSingleStep(static_cast<int>(FRowHeight));
  const double Width = FWordWrap ? 0 : FRows.WidestRow() + 2 * AreaMargin;
  horizontalScrollBar()->setRange(0,
                                  std::max(0, static_cast<int>(std::ceil(Width)) - Area.width()));
  horizontalScrollBar()->setPageStep(Area.width());
  horizontalScrollBar()->setSingleStep(static_cast<int>(FRowHeight));
}

std::size_t TTextView::RowsOfLine(qsizetype Index) const {
  qsizetype Start = 0;
  for (qsizetype I = 0; I < Index; ++I) {
    const qsizetype Break = FText.indexOf(u'\n', Start);
    if (Break < 0) {
      return 0;
    }
    Start = Break + 1;
  }
  qsizetype End = FText.indexOf(u'\n', Start);
  End = End < 0 ? FText.size() : End;
  return FRows.RowOf(static_cast<std::size_t>(End)) - FRows.RowOf(static_cast<std::size_t>(Start)) +
         1;
}

// Geometry ----------------------------------------------------------------

double TTextView::RowLeft(std::size_t Row) const {
  const QRectF Text = TextRect();
  if (FSingleLine) {
    return Text.left() - FScrollX;
  }
  double Left = Text.left() - horizontalScrollBar()->value();
  const double Free = Text.width() - FRows.Width(FRows.RowStart(Row), FRows.RowEnd(Row));
  if (FAlignment & Qt::AlignHCenter) {
    Left += std::max(0.0, Free / 2);
  } else if (FAlignment & Qt::AlignRight) {
    Left += std::max(0.0, Free);
  }
  return Left;
}

double TTextView::RowTop(std::size_t Row) const {
  if (FSingleLine) {
    return TextRect().top();
  }
  return AreaMargin + static_cast<double>(Row) * FRowHeight - verticalScrollBar()->value();
}

QPointF TTextView::CaretPoint(qsizetype Pos) const {
  const auto At = static_cast<std::size_t>(Pos);
  const std::size_t Row = FRows.RowOf(At);
  return {RowLeft(Row) + FRows.Width(FRows.RowStart(Row), At), RowTop(Row)};
}

QRect TTextView::CharacterBox(qsizetype Pos) const {
  Pos = std::clamp<qsizetype>(Pos, 0, FText.size());
  const auto At = static_cast<std::size_t>(Pos);
  const double Width = Pos < FText.size() ? FRows.Width(At, At + 1) : 1.0;
  return QRectF(CaretPoint(Pos), QSizeF(Width, FRowHeight)).toAlignedRect();
}

qsizetype TTextView::PosAtPoint(QPointF Point) const {
  std::size_t Row = 0;
  if (!FSingleLine) {
    const double Index = std::floor((Point.y() - RowTop(0)) / FRowHeight);
    Row =
        static_cast<std::size_t>(std::clamp(Index, 0.0, static_cast<double>(FRows.RowCount() - 1)));
  }
  const std::size_t Start = FRows.RowStart(Row);
  return static_cast<qsizetype>(
      FRows.PosAt(Start, FRows.RowEnd(Row), FRows.X(Start) + Point.x() - RowLeft(Row), true));
}

void TTextView::EnsureCaretVisible() {
  const QPointF Caret = CaretPoint(FCaret);
  if (FSingleLine) {
    const QRectF Text = TextRect();
    const double CaretX = Caret.x() + FScrollX - Text.left();
    const double TextWidth = FRows.Width(0, FRows.Size());
    if (TextWidth <= Text.width()) {
      FScrollX = 0;
    } else if (CaretX - FScrollX >= Text.width()) {
      FScrollX = CaretX - Text.width() + 1;
    } else if (CaretX < FScrollX) {
      FScrollX = CaretX;
    }
    viewport()->update();
    return;
  }
  const int Height = viewport()->height();
  QScrollBar* Bar = verticalScrollBar();
  if (Caret.y() < AreaMargin && FRows.RowOf(static_cast<std::size_t>(FCaret)) == 0) {
    Bar->setValue(0);
  } else if (Caret.y() < 0) {
    Bar->setValue(Bar->value() + static_cast<int>(std::floor(Caret.y())));
  } else if (FRows.RowOf(static_cast<std::size_t>(FCaret)) + 1 == FRows.RowCount()) {
    // The last row comes with the margin below it.
    Bar->setValue(Bar->maximum());
  } else if (Caret.y() + FRowHeight > Height) {
    Bar->setValue(Bar->value() + static_cast<int>(std::ceil(Caret.y() + FRowHeight - Height)));
  }
  if (!FWordWrap) {
    QScrollBar* Side = horizontalScrollBar();
    const int Width = viewport()->width();
    if (Caret.x() < AreaMargin) {
      Side->setValue(Side->value() + static_cast<int>(std::floor(Caret.x() - AreaMargin)));
    } else if (Caret.x() + 1 > Width - AreaMargin) {
      Side->setValue(Side->value() +
                     static_cast<int>(std::ceil(Caret.x() + 1 - Width + AreaMargin)));
    }
  }
}

// Text and selection ------------------------------------------------------

QString TTextView::Normalized(QString Chars) const {
  if (!FSingleLine) {
    Chars.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Chars.replace(u'\r', u'\n');
    Chars.replace(QChar::ParagraphSeparator, u'\n');
    Chars.replace(QChar::LineSeparator, u'\n');
  }
  return Chars;
}

void TTextView::SetText(const QString& Value) {
  FText = Value;
  FHistory.Clear();
  FCaret = FAnchor = FSingleLine ? FText.size() : 0;
  FScrollX = 0;
  FGoalX = -1;
  Relayout();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  // A text area lower than its first row scrolls that row into sight.
  EnsureCaretVisible();
  viewport()->update();
}

void TTextView::ReplaceForGood(qsizetype From, qsizetype To, qsizetype Added, QString Next) {
  auto Follow = [&](qsizetype Pos) {
    return Pos <= From ? Pos : Pos >= To ? Pos - (To - From) + Added : From + Added;
  };
  const qsizetype Caret = Follow(FCaret);
  const qsizetype Anchor = Follow(FAnchor);
  FText = std::move(Next);
  FCaret = Caret;
  FAnchor = Anchor;
  FHistory.Clear();
  Relayout();
  viewport()->update();
}

void TTextView::SelectAll() {
  FAnchor = 0;
  FCaret = FText.size();
  if (FSingleLine) {
    EnsureCaretVisible();
  }
  viewport()->update();
}

void TTextView::Deselect() {
  FAnchor = FCaret;
  viewport()->update();
}

void TTextView::SetSelection(qsizetype Anchor, qsizetype Caret) {
  FAnchor = std::clamp<qsizetype>(Anchor, 0, FText.size());
  FCaret = std::clamp<qsizetype>(Caret, 0, FText.size());
  EnsureCaretVisible();
  viewport()->update();
}

QString TTextView::SelectedText() const {
  const qsizetype From = std::min(FCaret, FAnchor);
  return FText.mid(From, std::max(FCaret, FAnchor) - From);
}

void TTextView::MoveCaret(qsizetype Pos, bool Extend) {
  FCaret = std::clamp<qsizetype>(Pos, 0, FText.size());
  if (!Extend) {
    FAnchor = FCaret;
  }
  FHistory.EndTyping();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void TTextView::SelectionChangedByUser() {
  QClipboard* Clipboard = QGuiApplication::clipboard();
  if (FCaret != FAnchor && Clipboard->supportsSelection()) {
    Clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

// Editing -----------------------------------------------------------------

void TTextView::Apply(qsizetype From, qsizetype To, const QString& Chars) {
  if (From == 0 && To == FText.size()) {
    // A paste into an empty or wholly selected area shares the pasted text.
    FText = Chars;
  } else {
    FText.replace(From, To - From, Chars);
  }
  FCaret = FAnchor = From + Chars.size();
  FGoalX = -1;
  Relayout();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void TTextView::Edit(qsizetype From, qsizetype To, const QString& Chars, bool Typing) {
  if (FReadOnly || (From == To && Chars.isEmpty())) {
    return;
  }
  FHistory.Record(From, FText.mid(From, To - From), Chars, Typing);
  Apply(From, To, Chars);
}

void TTextView::Undo() {
  if (!FReadOnly) {
    FHistory.Undo(
        [this](qsizetype From, qsizetype To, const QString& Chars) { Apply(From, To, Chars); });
  }
}

void TTextView::Redo() {
  if (!FReadOnly) {
    FHistory.Redo(
        [this](qsizetype From, qsizetype To, const QString& Chars) { Apply(From, To, Chars); });
  }
}

void TTextView::Copy() const {
  if (FCaret != FAnchor) {
    QGuiApplication::clipboard()->setText(SelectedText());
  }
}

void TTextView::Cut() {
  if (FCaret != FAnchor && !FReadOnly) {
    Copy();
    Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), {});
  }
}

void TTextView::Paste() {
  const QString Chars = Normalized(QGuiApplication::clipboard()->text());
  Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), Chars);
}

qsizetype TTextView::WordStart(qsizetype Pos) const {
  while (Pos > 0 && IsBlank(FText[Pos - 1])) {
    --Pos;
  }
  while (Pos > 0 && !IsBlank(FText[Pos - 1])) {
    --Pos;
  }
  return Pos;
}

qsizetype TTextView::WordEnd(qsizetype Pos) const {
  while (Pos < FText.size() && !IsBlank(FText[Pos])) {
    ++Pos;
  }
  while (Pos < FText.size() && IsBlank(FText[Pos]) && FText[Pos] != u'\n') {
    ++Pos;
  }
  return Pos;
}

// Keys --------------------------------------------------------------------

bool TTextView::HandleKey(QKeyEvent* Event) {
  const qsizetype SelFrom = std::min(FCaret, FAnchor);
  const qsizetype SelTo = std::max(FCaret, FAnchor);
  const bool Selected = SelFrom != SelTo;
  const auto Row = FRows.RowOf(static_cast<std::size_t>(FCaret));
  auto Is = [Event](QKeySequence::StandardKey Key) { return Event->matches(Key); };
  auto Step = [this](qsizetype Pos, int By) {
    Pos += By;
    // Never between the halves of a surrogate pair.
    if (Pos > 0 && Pos < FText.size() && FText[Pos].isLowSurrogate()) {
      Pos += By;
    }
    return std::clamp<qsizetype>(Pos, 0, FText.size());
  };
  auto Vertical = [&](long long Rows, bool Extend) {
    if (FSingleLine) {
      return false;
    }
    if (FGoalX < 0) {
      FGoalX = FRows.Width(FRows.RowStart(Row), static_cast<std::size_t>(FCaret));
    }
    const long long Last = static_cast<long long>(FRows.RowCount()) - 1;
    const auto Target = static_cast<std::size_t>(
        std::clamp<long long>(static_cast<long long>(Row) + Rows, 0, Last));
    const std::size_t Start = FRows.RowStart(Target);
    const double Goal = FGoalX;
    MoveCaret(static_cast<qsizetype>(
                  FRows.PosAt(Start, FRows.RowEnd(Target), FRows.X(Start) + Goal, true)),
              Extend);
    FGoalX = Goal;
    return true;
  };
  const long long Page = std::max(1LL, static_cast<long long>(viewport()->height() / FRowHeight));

  if (Is(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (Is(QKeySequence::Copy)) {
    Copy();
  } else if (Is(QKeySequence::Cut)) {
    Cut();
  } else if (Is(QKeySequence::Paste)) {
    Paste();
  } else if (Is(QKeySequence::Undo)) {
    Undo();
  } else if (Is(QKeySequence::Redo)) {
    Redo();
  } else if (Is(QKeySequence::MoveToNextChar)) {
    MoveCaret(Selected ? SelTo : Step(FCaret, 1), false);
  } else if (Is(QKeySequence::MoveToPreviousChar)) {
    MoveCaret(Selected ? SelFrom : Step(FCaret, -1), false);
  } else if (Is(QKeySequence::SelectNextChar)) {
    MoveCaret(Step(FCaret, 1), true);
  } else if (Is(QKeySequence::SelectPreviousChar)) {
    MoveCaret(Step(FCaret, -1), true);
  } else if (Is(QKeySequence::MoveToNextWord) || Is(QKeySequence::SelectNextWord)) {
    MoveCaret(WordEnd(FCaret), Is(QKeySequence::SelectNextWord));
  } else if (Is(QKeySequence::MoveToPreviousWord) || Is(QKeySequence::SelectPreviousWord)) {
    MoveCaret(WordStart(FCaret), Is(QKeySequence::SelectPreviousWord));
  } else if (Is(QKeySequence::MoveToStartOfLine) || Is(QKeySequence::SelectStartOfLine)) {
    MoveCaret(static_cast<qsizetype>(FRows.RowStart(Row)), Is(QKeySequence::SelectStartOfLine));
  } else if (Is(QKeySequence::MoveToEndOfLine) || Is(QKeySequence::SelectEndOfLine)) {
    MoveCaret(static_cast<qsizetype>(FRows.RowEnd(Row)), Is(QKeySequence::SelectEndOfLine));
  } else if (Is(QKeySequence::MoveToStartOfDocument) || Is(QKeySequence::SelectStartOfDocument)) {
    MoveCaret(0, Is(QKeySequence::SelectStartOfDocument));
  } else if (Is(QKeySequence::MoveToEndOfDocument) || Is(QKeySequence::SelectEndOfDocument)) {
    MoveCaret(FText.size(), Is(QKeySequence::SelectEndOfDocument));
  } else if (Is(QKeySequence::MoveToNextLine) || Is(QKeySequence::SelectNextLine)) {
    return Vertical(1, Is(QKeySequence::SelectNextLine));
  } else if (Is(QKeySequence::MoveToPreviousLine) || Is(QKeySequence::SelectPreviousLine)) {
    return Vertical(-1, Is(QKeySequence::SelectPreviousLine));
  } else if (Is(QKeySequence::MoveToNextPage) || Is(QKeySequence::SelectNextPage)) {
    return Vertical(Page, Is(QKeySequence::SelectNextPage));
  } else if (Is(QKeySequence::MoveToPreviousPage) || Is(QKeySequence::SelectPreviousPage)) {
    return Vertical(-Page, Is(QKeySequence::SelectPreviousPage));
  } else if (Is(QKeySequence::Delete)) {
    Edit(SelFrom, Selected ? SelTo : Step(FCaret, 1), {});
  } else if (Event->key() == Qt::Key_Backspace &&
             !(Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    Edit(Selected ? SelFrom : Step(FCaret, -1), SelTo, {});
  } else if (Is(QKeySequence::InsertParagraphSeparator) || Is(QKeySequence::InsertLineSeparator)) {
    if (FSingleLine) {
      return false;
    }
    Edit(SelFrom, SelTo, QStringLiteral("\n"));
  } else {
    const QString Typed = Event->text();
    if (Typed.isEmpty() || FReadOnly || std::any_of(Typed.begin(), Typed.end(), [](QChar C) {
          return C.unicode() < 0x20 || C.unicode() == 0x7F;
        })) {
      return false;
    }
    Edit(SelFrom, SelTo, Typed, true);
    return true;
  }
  if (!Is(QKeySequence::MoveToNextLine) && !Is(QKeySequence::MoveToPreviousLine)) {
    FGoalX = -1;
  }
  return true;
}

void TTextView::keyPressEvent(QKeyEvent* Event) {
  if (HandleKey(Event)) {
    Event->accept();
    if (FCaret != FAnchor && (Event->modifiers() & Qt::ShiftModifier)) {
      SelectionChangedByUser();
    }
  } else {
    Event->ignore();
  }
}

void TTextView::inputMethodEvent(QInputMethodEvent* Event) {
  if (!Event->commitString().isEmpty() && !FReadOnly) {
    Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), Event->commitString(), true);
  }
  Event->accept();
}

QVariant TTextView::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
  case Qt::ImEnabled:
    return !FReadOnly;
  case Qt::ImCursorRectangle:
    return QRectF(CaretPoint(FCaret), QSizeF(1, FRowHeight)).toRect();
  case Qt::ImCursorPosition:
    return static_cast<int>(FCaret);
  default:
    return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

bool TTextView::event(QEvent* Event) {
  // Keys an edit control uses itself are not taken as window shortcuts.
  if (Event->type() == QEvent::ShortcutOverride) {
    auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->matches(QKeySequence::Copy) || Key->matches(QKeySequence::Paste) ||
        Key->matches(QKeySequence::Cut) || Key->matches(QKeySequence::SelectAll) ||
        Key->matches(QKeySequence::Undo) || Key->matches(QKeySequence::Redo)) {
      Event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(Event);
}

// Mouse -------------------------------------------------------------------

void TTextView::mousePressEvent(QMouseEvent* Event) {
  const qsizetype Pos = PosAtPoint(Event->position());
  if (Event->button() == Qt::LeftButton) {
    FGoalX = -1;
    FSelecting = true;
    MoveCaret(Pos, (Event->modifiers() & Qt::ShiftModifier) != 0);
  } else if (Event->button() == Qt::MiddleButton && !FReadOnly &&
             QGuiApplication::clipboard()->supportsSelection()) {
    MoveCaret(Pos, false);
    Edit(Pos, Pos, Normalized(QGuiApplication::clipboard()->text(QClipboard::Selection)));
  }
}

void TTextView::mouseMoveEvent(QMouseEvent* Event) {
  if (FSelecting && (Event->buttons() & Qt::LeftButton)) {
    MoveCaret(PosAtPoint(Event->position()), true);
  }
}

void TTextView::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && FSelecting) {
    FSelecting = false;
    SelectionChangedByUser();
  }
}

void TTextView::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) {
    return;
  }
  const qsizetype Pos = PosAtPoint(Event->position());
  FAnchor = WordStart(std::min(Pos + 1, FText.size()));
  MoveCaret(WordEnd(Pos), true);
  SelectionChangedByUser();
}

// Focus and caret ---------------------------------------------------------

void TTextView::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  RestartBlink();
  viewport()->update();
}

void TTextView::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  FBlink.stop();
  FCaretOn = false;
  FSelecting = false;
  // A line edit drops its selection when the focus moves on within the
  // window.
  if (FSingleLine && Event->reason() != Qt::ActiveWindowFocusReason &&
      Event->reason() != Qt::PopupFocusReason) {
    FAnchor = FCaret;
  }
  viewport()->update();
}

void TTextView::RestartBlink() {
  FBlink.stop();
  FCaretOn = hasFocus() && !FReadOnly;
  const int Flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (FCaretOn && Flash >= 2) {
    FBlink.start(Flash / 2, this);
  }
}

void TTextView::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() != FBlink.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  FCaretOn = !FCaretOn;
  const QPointF Caret = CaretPoint(FCaret);
  viewport()->update(QRectF(Caret.x() - 1, Caret.y(), 3, FRowHeight).toAlignedRect());
}

// Painting ----------------------------------------------------------------

void TTextView::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  Relayout();
  if (FSingleLine) {
    EnsureCaretVisible();
  }
}

void TTextView::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    MeasureFont();
    Relayout();
  }
}

void TTextView::scrollContentsBy(int /*Dx*/, int /*Dy*/) {
  viewport()->update();
}

void TTextView::PaintRow(QPainter& Painter, std::size_t Row, double Top, double Left,
                         double Right) {
  const std::size_t Start = FRows.RowStart(Row);
  const std::size_t End = FRows.RowEnd(Row);
  const double RowX = RowLeft(Row);
  const double Base = FRows.X(Start);
  // Only the characters in sight are drawn, however long the row.
  const std::size_t First = FRows.PosAt(Start, End, Base + Left - RowX, false);
  const std::size_t Last = std::min(End, FRows.PosAt(Start, End, Base + Right - RowX, false) + 1);
  const auto SelFrom = static_cast<std::size_t>(std::min(FCaret, FAnchor));
  const auto SelTo = static_cast<std::size_t>(std::max(FCaret, FAnchor));
  const bool Active = FSelectionFollowsFocus ? hasFocus() : isActiveWindow();
  const QPalette::ColorGroup Group = Active ? QPalette::Active : QPalette::Inactive;
  const std::size_t Cuts[] = {First, std::clamp(SelFrom, First, Last),
                              std::clamp(SelTo, First, Last), Last};
  for (int Part = 0; Part < 3; ++Part) {
    const std::size_t From = Cuts[Part];
    const std::size_t To = Cuts[Part + 1];
    if (From >= To) {
      continue;
    }
    const double X = RowX + FRows.X(From) - Base;
    const bool InSelection = Part == 1;
    if (InSelection) {
      Painter.fillRect(QRectF(X, Top, FRows.Width(From, To), FRowHeight),
                       palette().brush(Group, QPalette::Highlight));
      Painter.setPen(palette().color(Group, QPalette::HighlightedText));
    } else {
      Painter.setPen(palette().color(QPalette::Text));
    }
    Painter.drawText(
        QPointF(X, Top + FAscent),
        Shown(FText.mid(static_cast<qsizetype>(From), static_cast<qsizetype>(To - From))));
  }
}

void TTextView::paintEvent(QPaintEvent* Event) {
  QPainter Painter(viewport());
  if (FSingleLine) {
    QStyleOptionFrame Panel;
    Panel.initFrom(this);
    Panel.rect = viewport()->rect();
    Panel.lineWidth =
        FEditFrame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Panel, this) : 0;
    Panel.midLineWidth = 0;
    Panel.state |= QStyle::State_Sunken;
    if (FReadOnly) {
      Panel.state |= QStyle::State_ReadOnly;
    }
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Panel, &Painter, this);
    Painter.setClipRect(TextRect().adjusted(-EditMargin, 0, EditMargin, 0));
  }
  const QRect Dirty = Event->rect();
  const double Left = Dirty.left();
  const double Right = Dirty.right() + 1;
  Painter.setFont(FFont);
  std::size_t Row = 0;
  std::size_t Rows = 1;
  if (!FSingleLine) {
    const double FirstRow = std::floor((Dirty.top() - RowTop(0)) / FRowHeight);
    Row = static_cast<std::size_t>(std::max(0.0, FirstRow));
    Rows = FRows.RowCount();
  }
  for (; Row < Rows; ++Row) {
    const double Top = RowTop(Row);
    if (Top > Dirty.bottom() + 1) {
      break;
    }
    PaintRow(Painter, Row, Top, Left, Right);
  }
  if (FCaretOn && hasFocus() && !FReadOnly) {
    const QPointF Caret = CaretPoint(FCaret);
    Painter.fillRect(QRectF(std::floor(Caret.x()), Caret.y(), 1, FRowHeight),
                     palette().color(QPalette::Text));
  }
}
