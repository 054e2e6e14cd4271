#pragma once
// The edit boxes and text areas on Qt: a view over the neutral TTextEditor.
// It turns Qt's key, mouse, input-method and drag events into the editor's
// calls, paints the editor's plan (characters in sight, rows shaped by Qt's
// text engine, the selection clipped over the same glyphs), and reaches the
// clipboard, the caret's blinking and assistive technology for it. One-line
// mode stands in for a line edit, the other for a text area that word-wraps
// at the width of its viewport.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "toolkit/TextEditor.h"
#include "toolkit/qt/QtSelectionReader.h"
#include "toolkit/qt/QtTextShaper.h"
#include "toolkit/qt/QtTextTraits.h"

class QMenu;

class TTextView : public QAbstractScrollArea, private ITextEditorHost<QString> {
public:
  explicit TTextView(QWidget* Parent = nullptr);
  ~TTextView() override;

  // One line: no line breaks of its own, no scroll bars, the caret kept in
  // sight by scrolling sideways; control characters show as blanks.
  void SetSingleLine(bool Value);
  bool IsSingleLine() const { return FEditor.SingleLine(); }
  void SetWordWrap(bool Value);
  bool WordWrap() const { return FEditor.WordWrap(); }
  void SetAlignment(Qt::Alignment Value);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetReadOnly(bool Value);
  bool IsReadOnly() const { return FEditor.ReadOnly(); }
  // A line edit's frame (the style's edit panel) rather than a QFrame's.
  void SetEditFrame(bool Value);
  // Unfocused, the selection takes the palette's inactive colours (a text
  // area); otherwise those of the window's state (a line edit).
  void SetSelectionFollowsFocus(bool Value);

  // Lines are separated by '\n'. Setting the text forgets what could be
  // undone and puts the caret at the end of a box, the start of an area.
  const QString& Text() const { return FEditor.Text(); }
  void SetText(const QString& Value) { FEditor.SetText(Value); }
  // Replaces line Index with the bytes of Text, for good.
  void ReplaceLine(int Index, std::string_view Text) { FEditor.ReplaceLine(Index, Text); }
  void PutLine(TLinePut<QString>&& Put) { FEditor.PutLine(std::move(Put)); }
  void ReplaceForGood(qsizetype From, qsizetype To, qsizetype Added, QString Next);

  void SelectAll() { FEditor.SelectAll(); }
  void Deselect() { FEditor.SetSelection(FEditor.Caret(), FEditor.Caret()); }
  bool HasSelection() const { return FEditor.HasSelection(); }
  QString SelectedText() const { return FEditor.SelectedText(); }
  qsizetype CaretPosition() const { return qsizetype(FEditor.Caret()); }
  qsizetype AnchorPosition() const { return qsizetype(FEditor.Anchor()); }
  void SetSelection(qsizetype Anchor, qsizetype Caret) {
    FEditor.SetSelection(std::size_t(Anchor), std::size_t(Caret));
  }

  bool IsUndoAvailable() const { return FEditor.CanUndo(); }
  void Undo() { FEditor.Undo(); }
  void Redo() { FEditor.Redo(); }
  void Copy() { FEditor.Execute(TEditCommand::Copy); }
  void Cut() { FEditor.Execute(TEditCommand::Cut); }
  void Paste() { FEditor.Execute(TEditCommand::Paste); }
  // As the user's edit (assistive technology's).
  void ReplaceSelection(const QString& Chars) {
    FEditor.Edit(FEditor.SelStart(), FEditor.SelEnd(), FEditor.Normalized(Chars));
  }

  // The context menu as the right button or the menu key opens it, not
  // yet shown; each action runs its command.
  QMenu* CreateContextMenu();

  // For assistive technology and input methods: the box of the character
  // at Pos and the position under Point, in the viewport; the editor's
  // rows and boundaries.
  QRect CharacterBox(qsizetype Pos) const;
  qsizetype PositionAt(QPoint Point) const {
    return qsizetype(FEditor.PosAtPoint(Point.x(), Point.y()));
  }
  const TTextEditor<QString>& Editor() const { return FEditor; }

  // Rows as laid out for the present width (a wrapped line takes several).
  std::size_t RowCount() const { return FEditor.RowCount(); }
  // The rows that line Index (0-based, '\n'-separated) is shown on.
  std::size_t RowsOfLine(qsizetype Index) const { return FEditor.RowsOfLine(std::size_t(Index)); }

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void timerEvent(QTimerEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  // The editor's host.
  void EditorUpdate() override { viewport()->update(); }
  void EditorScrolled() override;
  void EditorCaretMoved() override;
  void EditorTextChanging(std::size_t From, std::size_t To) override;
  void EditorTextChanged(std::size_t From, std::size_t Removed, std::size_t Added) override;
  void EditorUserSelected() override;
  void EditorCopy(std::size_t From, std::size_t To) override;
  std::optional<QString> EditorClipboardText() override;
  void EditorContextMenu(double X, double Y) override;
  void EditorCompositionDropped() override;

  void MeasureFont();
  void UpdateView();
  QRectF TextRect() const;
  void RestartBlink();
  void Press(QMouseEvent* Event);
  // Puts From..To on the clipboard or the primary selection.
  void Offer(std::size_t From, std::size_t To, bool Selection);
  bool PasteLater(QClipboard::Mode Mode);
  void EndClipboardReads();
  QMenu* CreateContextMenu(bool ClipboardHasText);
  void PopupContextMenu(QPoint Global);
  void StartDrag();

  TTextEditor<QString> FEditor{*this};
  TQtTextShaper FShaper;
  TClickCounter FClicks;
  // The widget's font without kerning: positions are sums of advances.
  QFont FFont;
  bool FEditFrame = false;
  bool FSelectionFollowsFocus = true;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  bool FCaretOn = false;
  bool FSyncingBars = false;
  bool FDragPending = false;
  bool FDroppedHere = false;
  QPoint FPressPoint;
  // What assistive technology last heard of the caret and the selection.
  std::size_t FToldCaret = 0;
  std::size_t FToldAnchor = 0;
  QString FRemoved;
  QBasicTimer FBlink;
  // Another program's text on its way to a paste, or whether it has any
  // on its way to the context menu.
  std::unique_ptr<TSelectionReader> FPasteRead;
  std::unique_ptr<TSelectionReader> FMenuAsk;
};
