#pragma once
// A plain-text view for the edit boxes and text areas. It keeps the text as
// one string, finds its rows with TTextRows and lays out and paints only the
// rows in sight, so a text of many megabytes (one line without a blank, as
// an encoded URL is) pastes, shows and scrolls without stalling the window.
// One-line mode stands in for a line edit, the other for a text area that
// word-wraps at the width of its viewport.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>
#include <vector>

#include "toolkit/EditHistory.h"
#include "toolkit/TextRows.h"

class TTextView : public QAbstractScrollArea {
public:
  explicit TTextView(QWidget* Parent = nullptr);

  // One line: no line breaks of its own, no scroll bars, the caret kept in
  // sight by scrolling sideways; control characters show as blanks.
  void SetSingleLine(bool Value);
  void SetWordWrap(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetAlignment(Qt::Alignment Value);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetReadOnly(bool Value);
  bool IsReadOnly() const { return FReadOnly; }
  // A line edit's frame (the style's edit panel) rather than a QFrame's.
  void SetEditFrame(bool Value);
  // Unfocused, the selection takes the palette's inactive colours (a text
  // area); otherwise those of the window's state (a line edit).
  void SetSelectionFollowsFocus(bool Value);

  // Lines are separated by '\n'. Setting the text forgets what could be
  // undone and puts the caret at the end.
  const QString& Text() const { return FText; }
  void SetText(const QString& Value);
  // Takes Next, the text with From..To replaced by Added characters, which
  // cannot be undone afterwards, and keeps the caret and the scroll position
  // where they can stay. The caller builds Next, so a replacement of
  // megabytes is copied once.
  void ReplaceForGood(qsizetype From, qsizetype To, qsizetype Added, QString Next);

  void SelectAll();
  void Deselect();
  bool HasSelection() const { return FCaret != FAnchor; }
  QString SelectedText() const;
  qsizetype CaretPosition() const { return FCaret; }
  void SetSelection(qsizetype Anchor, qsizetype Caret);

  bool IsUndoAvailable() const { return FHistory.CanUndo(); }
  void Undo();
  void Redo();
  void Copy() const;
  void Cut();
  void Paste();

  // For assistive technology: the other end of the selection, the box of
  // the character at Pos and the position under Point, in the viewport.
  qsizetype AnchorPosition() const { return FAnchor; }
  QRect CharacterBox(qsizetype Pos) const;
  qsizetype PositionAt(QPoint Point) const { return PosAtPoint(Point); }
  bool IsSingleLine() const { return FSingleLine; }

  // Rows as laid out for the present width (a wrapped line takes several).
  std::size_t RowCount() const { return FRows.RowCount(); }
  // The rows that line Index (0-based, '\n'-separated) is shown on.
  std::size_t RowsOfLine(qsizetype Index) const;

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
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void timerEvent(QTimerEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  // Replaces From..To with Chars as the user's edit (undoable).
  void Edit(qsizetype From, qsizetype To, const QString& Chars, bool Typing = false);
  void Apply(qsizetype From, qsizetype To, const QString& Chars);
  void Relayout();
  void UpdateScrollBars();
  void MeasureFont();
  // Line breaks of other programs become the view's own; one line keeps
  // what it is given.
  QString Normalized(QString Chars) const;

  QRectF TextRect() const;
  double RowLeft(std::size_t Row) const;
  double RowTop(std::size_t Row) const;
  QPointF CaretPoint(qsizetype Pos) const;
  qsizetype PosAtPoint(QPointF Point) const;
  void MoveCaret(qsizetype Pos, bool Extend);
  void EnsureCaretVisible();
  bool HandleKey(QKeyEvent* Event);
  qsizetype WordStart(qsizetype Pos) const;
  qsizetype WordEnd(qsizetype Pos) const;
  void RestartBlink();
  void SelectionChangedByUser();
  void PaintRow(QPainter& Painter, std::size_t Row, double Top, double Left, double Right);

  QString FText;
  TTextRows FRows;
  // The widget's font without kerning: positions are sums of advances.
  QFont FFont;
  bool FSingleLine = false;
  bool FWordWrap = true;
  bool FReadOnly = false;
  bool FEditFrame = false;
  bool FSelectionFollowsFocus = true;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  qsizetype FCaret = 0;
  qsizetype FAnchor = 0;
  double FGoalX = -1;
  // Sideways scroll of one line (text areas use the horizontal bar).
  double FScrollX = 0;
  double FRowHeight = 1;
  double FAscent = 0;
  bool FCaretOn = false;
  bool FSelecting = false;
  QBasicTimer FBlink;
  TEditHistory<QString> FHistory;
};
