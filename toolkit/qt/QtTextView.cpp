/*
 * TTextView is a scroll-area widget that hosts the neutral editor FEditor. It feeds the editor the
 * font, the view geometry, keys, input-method text, the mouse and drag and drop. The editor calls
 * back through the Editor* methods to scroll, move the caret, report text changes, copy and open
 * the menu. Painting asks the editor for a plan of rows and draws each one in the text ink, then
 * draws its selection over it. Another program's clipboard is read, or asked about, through a
 * TSelectionReader on its own thread while TInputHold holds later input. EndClipboardReads drops
 * those readers and releases their holds; it runs before each new read and on destruction.
 */
#include "toolkit/qt/QtTextView.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtInputHold.h"
#include "toolkit/qt/QtShortCuts.h"

namespace {

// A text area's margin round its text, as a text document has.
constexpr double AreaMargin = 4;
// Room between a line edit's contents rectangle and its text.
constexpr double EditMargin = 2;

// Turns a horizontal span into a rectangle of the given top and height.
QRectF SpanRect(const TTextSpan& Span, double Top, double Height) {
  return {Span.Left, Top, Span.Right - Span.Left, Height};
}

} // namespace

TTextView::TTextView(QWidget* Parent) : QAbstractScrollArea(Parent) {
  // Without this attribute Qt sends the widget no input-method events.
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // The shaper is set before MeasureFont, so the first measuring already uses it.
  FEditor.SetShaper(&FShaper);
  MeasureFont();
}

TTextView::~TTextView() {
  // Drops any pending reader, so its Done, which captures this, no longer runs, and releases the
  // input hold that reader kept.
  EndClipboardReads();
}

void TTextView::SetSingleLine(bool Value) {
  if (Value) {
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style's edit panel fills the box; its corners show the parent.
    viewport()->setAutoFillBackground(false);
  }
  FEditor.SetSingleLine(Value);
  // Row height depends on single-line mode, so the font is measured again.
  MeasureFont();
}

void TTextView::SetWordWrap(bool Value) {
  FEditor.SetWordWrap(Value);
}

void TTextView::SetAlignment(Qt::Alignment Value) {
  FAlignment = Value;
  // Centre wins over right, and anything else is left: AlignRight | AlignHCenter gives Center.
  FEditor.SetAlign(Value & Qt::AlignHCenter ? TEditorAlign::Center
                   : Value & Qt::AlignRight ? TEditorAlign::Right
                                            : TEditorAlign::Left);
}

void TTextView::SetReadOnly(bool Value) {
  FEditor.SetReadOnly(Value);
  // A read-only view takes no drops and shows no caret, so the blink is restarted to stop it.
  setAcceptDrops(!Value);
  RestartBlink();
  viewport()->update();
}

void TTextView::SetEditFrame(bool Value) {
  FEditFrame = Value;
  UpdateView();
}

void TTextView::SetSelectionFollowsFocus(bool Value) {
  FSelectionFollowsFocus = Value;
  viewport()->update();
}

void TTextView::ReplaceForGood(qsizetype From, qsizetype To, qsizetype Added, QString Next) {
  FEditor.ReplaceForGood(std::size_t(From), std::size_t(To), std::size_t(Added), std::move(Next));
}

// Measuring ---------------------------------------------------------------

void TTextView::MeasureFont() {
  // Kerning would move characters by what their neighbours are; positions
  // are sums of single advances here.
  FFont = font();
  FFont.setKerning(false);
  // The shaper gets font() itself, with its kerning, not the kerning-free FFont.
  FShaper.SetFont(font());
  const QFontMetricsF Metrics(FFont);
  // A line edit uses the integer font height. A text area rounds the line spacing up, so 17.4
  // gives 18 and rows fall on whole pixels.
  const double RowHeight =
      IsSingleLine() ? QFontMetrics(FFont).height() : std::ceil(Metrics.lineSpacing());
  // The metrics are captured by value, so the advance function stays usable after this call
  // returns.
  FEditor.SetFont([Metrics](char16_t C) { return Metrics.horizontalAdvance(QChar(C)); }, RowHeight,
                  Metrics.ascent());
  // The shaper measures clusters in the new font.
  FEditor.SetShaper(&FShaper);
  UpdateView();
}

QRectF TTextView::TextRect() const {
  const QRectF Area = viewport()->rect();
  if (!IsSingleLine()) {
    // A text area's text sits 4 pixels inside the viewport on every side.
    return Area.adjusted(AreaMargin, AreaMargin, -AreaMargin, -AreaMargin);
  }
  QStyleOptionFrame Panel;
  Panel.initFrom(this);
  Panel.rect = viewport()->rect();
  Panel.lineWidth =
      FEditFrame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Panel, this) : 0;
  // Asks the style where a line edit's contents go, with or without the frame, so the row lines up
  // with a native line edit.
  const QRect Contents = style()->subElementRect(QStyle::SE_LineEditContents, &Panel, this);
  const double Height = FEditor.RowHeight();
  // Centres the row in the contents: a top of 2, a height of 20 and a row of 17 give 2 + (20 - 17
  // + 1) / 2 = 4.
  const double Top = Contents.y() + (Contents.height() - Height + 1) / 2;
  return {Contents.x() + EditMargin, std::floor(Top), Contents.width() - 2 * EditMargin, Height};
}

void TTextView::UpdateView() {
  const QRectF Text = TextRect();
  const QSize Client = viewport()->size();
  // The text rectangle is kept at least 1 by 1 pixel, even in a collapsed viewport.
  FEditor.SetView({Text.left(), Text.top(), std::max(1.0, Text.width()),
                   std::max(1.0, Text.height()), double(Client.width()), double(Client.height())});
}

// The editor's host ----------------------------------------------------------

void TTextView::EditorScrolled() {
  // A line edit has no scroll bars. FSyncingBars stops the loop in which setValue below calls
  // scrollContentsBy, which would scroll the editor again.
  if (IsSingleLine() || FSyncingBars) {
    viewport()->update();
    return;
  }
  FSyncingBars = true;
  const QSize Area = viewport()->size();
  const int RowHeight = int(FEditor.RowHeight());
  QScrollBar* Vertical = verticalScrollBar();
  // Ranges round up so the editor's largest scroll can be reached; values round to the nearest
  // pixel.
  Vertical->setRange(0, int(std::ceil(FEditor.MaxScrollY())));
  Vertical->setPageStep(Area.height());
  Vertical->setSingleStep(RowHeight);
  Vertical->setValue(int(std::lround(FEditor.ScrollY())));
  QScrollBar* Side = horizontalScrollBar();
  Side->setRange(0, int(std::ceil(FEditor.MaxScrollX())));
  Side->setPageStep(Area.width());
  Side->setSingleStep(RowHeight);
  Side->setValue(int(std::lround(FEditor.ScrollX())));
  FSyncingBars = false;
  viewport()->update();
}

void TTextView::scrollContentsBy(int /*Dx*/, int /*Dy*/) {
  if (!FSyncingBars && !IsSingleLine()) {
    FSyncingBars = true;
    // A bar moved by the user scrolls the editor. The guard keeps EditorScrolled from setting the
    // bars again while they are still changing.
    FEditor.ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    FSyncingBars = false;
  }
  // Dx and Dy go unused: the whole viewport is repainted.
  viewport()->update();
}

void TTextView::EditorCaretMoved() {
  RestartBlink();
  updateMicroFocus();
  // Without a screen reader the caret and anchor are still recorded, so the next comparison starts
  // from the current state.
  if (!QAccessible::isActive()) {
    FToldCaret = FEditor.Caret();
    FToldAnchor = FEditor.Anchor();
    return;
  }
  if (FEditor.Caret() != FToldCaret || FEditor.Anchor() != FToldAnchor) {
    // A selection event goes out when there is a selection now or there was one before, so
    // collapsing a selection is reported too.
    const bool SelectionChanged = FEditor.HasSelection() || FToldCaret != FToldAnchor;
    FToldCaret = FEditor.Caret();
    FToldAnchor = FEditor.Anchor();
    QAccessibleTextCursorEvent Moved(this, int(FToldCaret));
    QAccessible::updateAccessibility(&Moved);
    if (SelectionChanged) {
      QAccessibleTextSelectionEvent Selected(this, int(FEditor.SelStart()), int(FEditor.SelEnd()));
      QAccessible::updateAccessibility(&Selected);
    }
  }
}

void TTextView::EditorTextChanging(std::size_t From, std::size_t To) {
  FRemoved.clear();
  if (QAccessible::isActive() && To > From) {
    // The removed text is saved before the change, while the editor still holds it.
    FRemoved = FEditor.Mid(From, To);
  }
}

void TTextView::EditorTextChanged(std::size_t From, std::size_t Removed, std::size_t Added) {
  if (!QAccessible::isActive()) {
    return;
  }
  // Screen readers speak what was typed or deleted, and read the caret's
  // new place from the cursor event that follows.
  if (Removed > 0) {
    // Removal is reported before insertion, both at From, so a replacement reads as a delete
    // followed by a type.
    QAccessibleTextRemoveEvent Gone(this, int(From), FRemoved);
    QAccessible::updateAccessibility(&Gone);
  }
  if (Added > 0) {
    QAccessibleTextInsertEvent Came(this, int(From), FEditor.Mid(From, From + Added));
    QAccessible::updateAccessibility(&Came);
  }
  FRemoved.clear();
}

void TTextView::EditorUserSelected() {
  // On platforms with a primary selection (X11), selecting text with the user's own action offers
  // it there.
  if (FEditor.HasSelection() && QGuiApplication::clipboard()->supportsSelection()) {
    Offer(FEditor.SelStart(), FEditor.SelEnd(), true);
  }
}

void TTextView::EditorCopy(std::size_t From, std::size_t To) {
  Offer(From, To, false);
}

// Shared, and made into bytes only when another program reads them: a text
// area's as the program's own copy gives them (a line break as CR LF, the
// CR and LF symbols as those bytes).
void TTextView::Offer(std::size_t From, std::size_t To, bool Selection) {
  // A line edit puts its text on at once. A text area offers prepared bytes when BytesOf gives
  // them, and otherwise its lines.
  if (IsSingleLine()) {
    QGuiApplication::clipboard()->setText(FEditor.Mid(From, To), Selection ? QClipboard::Selection
                                                                           : QClipboard::Clipboard);
  } else if (const auto Bytes = FEditor.BytesOf(From, To)) {
    PutBytesOnQtClipboard(*Bytes, Selection);
  } else {
    PutLinesOnQtClipboard(FEditor.Mid(From, To), Selection);
  }
}

std::optional<QString> TTextView::EditorClipboardText() {
  // Gives nothing when the text will come later, through the callback set up in PasteLater.
  if (PasteLater(QClipboard::Clipboard)) {
    return std::nullopt;
  }
  return QGuiApplication::clipboard()->text();
}

// Another program's text is read on the side, for its owner may be slow or
// never answer; the input that follows waits for it, so that it applies
// after the paste as it would have after one read on the spot. The
// program's own text is at hand, but a long one takes a while to convert.
bool TTextView::PasteLater(QClipboard::Mode Mode) {
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  const bool Own =
      Mode == QClipboard::Clipboard ? Clipboard->ownsClipboard() : Clipboard->ownsSelection();
  std::function<QString()> OwnText;
  // Own text that LongOwnQtClipboardText has no function for is short enough to read on the spot,
  // so false is returned.
  if (Own && !(OwnText = LongOwnQtClipboardText(Mode == QClipboard::Selection))) {
    return false;
  }
  // Any earlier read is ended first, which releases its hold, so at most one paste is pending.
  EndClipboardReads();
  // The reader started below is replaced by the one made for the layout work, so the one hold
  // taken below lasts until EndClipboardReads runs from the last callback.
  auto Done = [this](std::optional<QString> Chars) {
    // Nothing when the owner stalled: no paste at all.
    if (!Chars) {
      EndClipboardReads();
      return;
    }
    // A text of megabytes is laid out on the side as well, the input after
    // it held still.
    FEditor.PasteNowOrAside(
        std::move(*Chars),
        [this](std::function<void()> Work, std::function<void()> Then) {
          FPasteRead = TSelectionReader::Aside(std::move(Work), this, std::move(Then));
        },
        [this] { EndClipboardReads(); });
  };
  // The program's own text of megabytes is made into characters on the side
  // too.
  FPasteRead =
      Own ? TSelectionReader::ReadOwnText(std::move(OwnText), this, std::move(Done))
          : TSelectionReader::ReadText(Mode == QClipboard::Clipboard ? TSelection::Clipboard
                                                                     : TSelection::Primary,
                                       this, std::move(Done));
  // No reader, where there is no X11 display to read, means the caller reads the clipboard on the
  // spot.
  if (!FPasteRead) {
    return false;
  }
  // The hold is taken only when a reader exists, and is released once, in EndClipboardReads.
  TInputHold::Hold();
  return true;
}

// Each reader goes with one hold: it is dropped, then its hold is released.
void TTextView::EndClipboardReads() {
  if (FPasteRead) {
    FPasteRead.reset();
    TInputHold::Release();
  }
  if (FMenuAsk) {
    FMenuAsk.reset();
    TInputHold::Release();
  }
}

QMenu* TTextView::CreateContextMenu() {
  // Answered from the clipboard's data at once, without asking another program.
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return CreateContextMenu(Data != nullptr && Data->hasText());
}

QMenu* TTextView::CreateContextMenu(bool ClipboardHasText) {
  auto* Menu = new QMenu(this);
  // The menu deletes itself when closed, so each popup gets a fresh one.
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const TEditMenuItem& Item : EditMenu(FEditor.MenuState(ClipboardHasText), true)) {
    // Items without a command stand for separators.
    if (Item.Command == TEditCommand::None) {
      Menu->addSeparator();
      continue;
    }
    QAction* Action =
        Menu->addAction(QString::fromUtf8(Item.Caption.data(), qsizetype(Item.Caption.size())));
    Action->setShortcut(
        QKeySequence(QString::fromUtf8(Item.ShortCut.data(), qsizetype(Item.ShortCut.size()))));
    Action->setEnabled(Item.Enabled);
    const TEditCommand Command = Item.Command;
    connect(Action, &QAction::triggered, this, [this, Command] { FEditor.Execute(Command); });
  }
  return Menu;
}

// Whether another program's clipboard holds text is asked on the side as
// well: its owner may never answer. The input that follows waits for the
// menu.
void TTextView::PopupContextMenu(QPoint Global) {
  // When the program owns the clipboard the answer is at hand. Otherwise it is asked on the side,
  // and asked on the spot when AskText gives no reader.
  if (!QGuiApplication::clipboard()->ownsClipboard()) {
    EndClipboardReads();
    FMenuAsk = TSelectionReader::AskText(TSelection::Clipboard, this, [this, Global](bool Text) {
      // Ends the question first, releasing its hold, then shows the menu where it was asked for.
      EndClipboardReads();
      CreateContextMenu(Text)->popup(Global);
    });
    if (FMenuAsk) {
      TInputHold::Hold();
      return;
    }
  }
  CreateContextMenu()->popup(Global);
}

void TTextView::EditorContextMenu(double X, double Y) {
  // The editor's coordinates are the viewport's; the menu needs screen coordinates.
  PopupContextMenu(viewport()->mapToGlobal(QPointF(X, Y).toPoint()));
}

void TTextView::EditorCompositionDropped() {
  // Tells the input method to drop the composition the editor gave up.
  QGuiApplication::inputMethod()->reset();
}

void TTextView::contextMenuEvent(QContextMenuEvent* Event) {
  // The menu key comes through the editor's key table.
  if (Event->reason() == QContextMenuEvent::Keyboard) {
    Event->ignore();
    return;
  }
  PopupContextMenu(Event->globalPos());
  Event->accept();
}

// Geometry ----------------------------------------------------------------

QRect TTextView::CharacterBox(qsizetype Pos) const {
  // A negative position counts as 0. The row is looked up with the position clamped to the text's
  // size, and the box is at least 1 pixel wide.
  const TTextSpan Box = FEditor.CharBox(std::size_t(std::max<qsizetype>(0, Pos)));
  const double Top = FEditor.RowTop(
      FEditor.RowOf(std::min(std::size_t(std::max<qsizetype>(0, Pos)), FEditor.Size())));
  return QRectF(Box.Left, Top, std::max(1.0, Box.Right - Box.Left), FEditor.RowHeight())
      .toAlignedRect();
}

// Keys --------------------------------------------------------------------

void TTextView::keyPressEvent(QKeyEvent* Event) {
  // The editor's key table comes first. Typed text is inserted only without Ctrl or Alt, so Ctrl+C
  // never types a c. Unhandled keys are ignored, so they go on to the parent.
  if (FEditor.Key(QtShortCut(*Event)) ||
      (!(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
       FEditor.Type(Event->text()))) {
    Event->accept();
  } else {
    Event->ignore();
  }
}

void TTextView::inputMethodEvent(QInputMethodEvent* Event) {
  if (!FEditor.ReadOnly()) {
    if (!Event->commitString().isEmpty() || Event->replacementLength() > 0) {
      // Committed text replaces the event's replacement range, given relative to the caret, and is
      // also applied when the commit is empty but a range is to go.
      FEditor.Commit(Event->commitString(), Event->replacementStart(),
                     std::size_t(std::max(0, Event->replacementLength())));
    }
    // Also runs with an empty preedit while composing, which clears the composition.
    if (!Event->preeditString().isEmpty() || FEditor.Composing()) {
      // The composition's cursor is its end, unless a Cursor attribute places it; a negative start
      // counts as 0.
      std::size_t Cursor = std::size_t(Event->preeditString().size());
      for (const QInputMethodEvent::Attribute& Attribute : Event->attributes()) {
        if (Attribute.type == QInputMethodEvent::Cursor) {
          Cursor = std::size_t(std::max(0, Attribute.start));
        }
      }
      FEditor.SetComposition(Event->preeditString(), Cursor);
    }
  }
  // Accepted even when read-only, so the event does not go on to the parent.
  Event->accept();
}

QVariant TTextView::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
  case Qt::ImEnabled:
    return !FEditor.ReadOnly();
  case Qt::ImCursorRectangle:
  case Qt::ImAnchorRectangle: {
    const std::size_t At = Query == Qt::ImCursorRectangle ? FEditor.Caret() : FEditor.Anchor();
    const TTextSpan Box = FEditor.CharBox(At);
    // A rectangle 1 pixel wide at the top of the position's row.
    return QRectF(Box.Left, FEditor.RowTop(FEditor.RowOf(At)), 1, FEditor.RowHeight()).toRect();
  }
  case Qt::ImFont:
    return font();
  case Qt::ImCursorPosition:
    // Caret and anchor are given within the surrounding text. The absolute position adds the
    // text's offset: an offset of 1000 and a caret of 12 give 1012.
    return int(FEditor.Surrounding().Caret);
  case Qt::ImAnchorPosition:
    return int(FEditor.Surrounding().Anchor);
  case Qt::ImSurroundingText:
    return FEditor.Surrounding().Text;
  case Qt::ImAbsolutePosition:
    return int(FEditor.Surrounding().Offset + FEditor.Surrounding().Caret);
  case Qt::ImCurrentSelection:
    return FEditor.SelectedText();
  case Qt::ImMaximumTextLength:
    // No length limit.
    return QVariant();
  case Qt::ImHints:
    return int(IsSingleLine() ? Qt::ImhNone : Qt::ImhMultiLine);
  default:
    return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

bool TTextView::event(QEvent* Event) {
  // Keys the editor uses itself are not taken as window shortcuts.
  if (Event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as a key press here, instead of triggering a
    // window shortcut.
    const TEditorKey Bound = EditorKey(QtShortCut(*static_cast<QKeyEvent*>(Event)));
    if (Bound.Action != TEditorAction::None) {
      Event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(Event);
}

// Mouse -------------------------------------------------------------------

void TTextView::Press(QMouseEvent* Event) {
  const QPointF At = Event->position();
  if (Event->button() == Qt::LeftButton) {
    // Counts clicks within the double-click interval; a double-click event is flagged as such.
    const int Clicks =
        FClicks.Press(At.x(), At.y(), Event->timestamp(),
                      std::uint64_t(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
                      Event->type() == QEvent::MouseButtonDblClick);
    // The editor's answer decides whether moving with the button held starts a drag.
    FDragPending =
        FEditor.MouseDown(At.x(), At.y(), (Event->modifiers() & Qt::ShiftModifier) != 0, Clicks);
    FPressPoint = At.toPoint();
  } else if (Event->button() == Qt::MiddleButton && !FEditor.ReadOnly() &&
             QGuiApplication::clipboard()->supportsSelection()) {
    // A middle click moves the caret to the point and pastes the primary selection there: on the
    // side when possible, otherwise on the spot.
    const std::size_t Pos = FEditor.PosAtPoint(At.x(), At.y());
    FEditor.SetSelection(Pos, Pos);
    if (!PasteLater(QClipboard::Selection)) {
      FEditor.Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
  }
}

void TTextView::mousePressEvent(QMouseEvent* Event) {
  Press(Event);
}

void TTextView::mouseDoubleClickEvent(QMouseEvent* Event) {
  Press(Event);
}

void TTextView::mouseMoveEvent(QMouseEvent* Event) {
  if (!(Event->buttons() & Qt::LeftButton)) {
    return;
  }
  if (FDragPending) {
    // The drag starts once the pointer has moved far enough: a press at (10,10) and a move to
    // (13,12) give a distance of 5.
    if ((Event->position().toPoint() - FPressPoint).manhattanLength() >=
        QApplication::startDragDistance()) {
      FDragPending = false;
      FEditor.DragStarted();
      StartDrag();
    }
    return;
  }
  // With no drag armed, the move extends the selection.
  FEditor.MouseMove(Event->position().x(), Event->position().y());
}

void TTextView::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    FDragPending = false;
    FEditor.MouseUp(Event->position().x(), Event->position().y());
  }
}

// Drag and drop -----------------------------------------------------------

void TTextView::StartDrag() {
  auto* Data = new QMimeData;
  Data->setText(FEditor.SelectedText());
  auto* Drag = new QDrag(this);
  Drag->setMimeData(Data);
  // Reset before exec. dropEvent sets it when the drop lands in this view, which then carries out
  // the move itself.
  FDroppedHere = false;
  const std::size_t From = FEditor.SelStart();
  const std::size_t To = FEditor.SelEnd();
  // exec runs until the drop ends; a read-only view offers only a copy.
  const Qt::DropAction Done = Drag->exec(
      FEditor.ReadOnly() ? Qt::CopyAction : Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  // Moved into another program: the text leaves this one.
  if (Done == Qt::MoveAction && !FDroppedHere && !FEditor.ReadOnly()) {
    // The range taken before exec is deleted, so it leaves this view for good.
    FEditor.Edit(From, To, QString());
  }
}

void TTextView::dragEnterEvent(QDragEnterEvent* Event) {
  if (!FEditor.ReadOnly() && Event->mimeData()->hasText()) {
    Event->acceptProposedAction();
  }
}

void TTextView::dragMoveEvent(QDragMoveEvent* Event) {
  if (FEditor.ReadOnly() || !Event->mimeData()->hasText()) {
    Event->ignore();
    return;
  }
  // Inside the view itself a drag moves, and holding Ctrl copies instead.
  if (Event->source() == this && !(Event->modifiers() & Qt::ControlModifier)) {
    Event->setDropAction(Qt::MoveAction);
    Event->accept();
  } else {
    Event->acceptProposedAction();
  }
}

void TTextView::dropEvent(QDropEvent* Event) {
  if (FEditor.ReadOnly() || !Event->mimeData()->hasText()) {
    Event->ignore();
    return;
  }
  const std::size_t Pos = FEditor.PosAtPoint(Event->position().x(), Event->position().y());
  const bool Move = Event->source() == this && !(Event->modifiers() & Qt::ControlModifier);
  FEditor.Drop(Pos, Event->mimeData()->text(), Move);
  // Tells StartDrag not to delete the source again.
  FDroppedHere = Event->source() == this;
  Event->setDropAction(Move ? Qt::MoveAction : Qt::CopyAction);
  Event->accept();
  setFocus(Qt::MouseFocusReason);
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
  // Ends any pressed-mouse state, so a release outside the view leaves nothing half done.
  FEditor.CancelMouse();
  // A line edit drops its selection when the focus moves on within the
  // window.
  if (IsSingleLine() && Event->reason() != Qt::ActiveWindowFocusReason &&
      Event->reason() != Qt::PopupFocusReason) {
    Deselect();
  }
  viewport()->update();
}

void TTextView::RestartBlink() {
  FBlink.stop();
  // The caret shows only with focus in an editable view. It toggles every half flash time: 1000 ms
  // gives a toggle every 500 ms. Below 2 it stays on without blinking.
  FCaretOn = hasFocus() && !FEditor.ReadOnly();
  const int Flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (FCaretOn && Flash >= 2) {
    FBlink.start(Flash / 2, this);
  }
}

void TTextView::timerEvent(QTimerEvent* Event) {
  // Other timers go to the base class.
  if (Event->timerId() != FBlink.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  FCaretOn = !FCaretOn;
  const double X = FEditor.CaretX();
  // Repaints only a 3-pixel strip round the caret.
  viewport()->update(QRectF(X - 1, FEditor.CaretTop(), 3, FEditor.RowHeight()).toAlignedRect());
}

// Painting ----------------------------------------------------------------

void TTextView::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  // A new size moves the text rectangle, so the editor's view is set again.
  UpdateView();
}

void TTextView::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    // Both can change the font's metrics, so the font is measured again.
    MeasureFont();
  }
}

void TTextView::paintEvent(QPaintEvent* Event) {
  QPainter Painter(viewport());
  if (IsSingleLine()) {
    QStyleOptionFrame Panel;
    Panel.initFrom(this);
    Panel.rect = viewport()->rect();
    Panel.lineWidth =
        FEditFrame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Panel, this) : 0;
    Panel.midLineWidth = 0;
    Panel.state |= QStyle::State_Sunken;
    if (FEditor.ReadOnly()) {
      Panel.state |= QStyle::State_ReadOnly;
    }
    // A line edit paints the style's panel first. The text is then clipped to its rectangle,
    // widened by the margin.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Panel, &Painter, this);
    Painter.setClipRect(TextRect().adjusted(-EditMargin, 0, EditMargin, 0));
  }
  const QRect Dirty = Event->rect();
  // The selection shows in active colours while the view has focus when it follows focus, and
  // otherwise while its window is active.
  const bool Active = FSelectionFollowsFocus ? hasFocus() : isActiveWindow();
  const QPalette::ColorGroup Group = Active ? QPalette::Active : QPalette::Inactive;
  const QColor Ink = palette().color(QPalette::Text);
  const QColor SelectedInk = palette().color(Group, QPalette::HighlightedText);
  const double RowHeight = FEditor.RowHeight();
  std::vector<TEditorPaintRow> Plan;
  // QRect's right() and bottom() are inclusive; the editor gets exclusive edges.
  FEditor.PaintPlan(Dirty.left(), Dirty.top(), Dirty.right() + 1, Dirty.bottom() + 1, true, Plan);
  Painter.setFont(FFont);
  // The clip is saved so the selected ink stays inside it as well.
  const QRegion Clip = Painter.hasClipping() ? Painter.clipRegion() : QRegion(viewport()->rect());
  for (const TEditorPaintRow& Row : Plan) {
    // Rows the editor did not shape are drawn from their slice of the text, with control
    // characters shown as blanks.
    const QString Chars =
        Row.Shaped == nullptr
            ? ShownText(FEditor.Text().mid(qsizetype(Row.First), qsizetype(Row.Last - Row.First)))
            : QString();
    // The row once in its own ink, then the selection's stretches over the
    // very same glyphs in the selection's ink.
    auto Draw = [&](const QColor& Color) {
      Painter.setPen(Color);
      if (Row.Shaped != nullptr) {
        static_cast<const TQtShapedRow*>(Row.Shaped)->Draw(Painter, Row.Left, Row.Baseline);
      } else {
        Painter.drawText(QPointF(Row.Left, Row.Baseline), Chars);
      }
    };
    Draw(Ink);
    if (!Row.Selection.empty()) {
      QRegion Selected;
      for (const TTextSpan& Span : Row.Selection) {
        const QRectF Band = SpanRect(Span, Row.Top, RowHeight);
        Painter.fillRect(Band, palette().brush(Group, QPalette::Highlight));
        Selected += Band.toAlignedRect();
      }
      Painter.save();
      // Clipped to the selected bands, so a glyph cut by the selection's edge shows in both inks.
      Painter.setClipRegion(Clip.intersected(Selected));
      Draw(SelectedInk);
      Painter.restore();
    }
    for (const TTextSpan& Span : Row.Composition) {
      // An input method's text in composition is underlined.
      const double Under = std::min(Row.Baseline + 2, Row.Top + RowHeight - 1);
      Painter.fillRect(QRectF(Span.Left, Under, Span.Right - Span.Left, 1), Ink);
    }
  }
  if (FCaretOn && hasFocus() && !FEditor.ReadOnly()) {
    // The caret is 1 pixel wide at the floored x, drawn only while its blink is on.
    Painter.fillRect(QRectF(std::floor(FEditor.CaretX()), FEditor.CaretTop(), 1, RowHeight), Ink);
  }
}
