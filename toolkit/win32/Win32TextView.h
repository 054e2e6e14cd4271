#pragma once
// The edit box and the text area: a window of our own that keeps the text
// as one string, finds its rows with TTextRows and paints only the rows in
// sight, so a text of many megabytes (one line without a blank, as an
// encoded URL is) pastes, shows and scrolls without stalling the window.
// A native EDIT re-measures the rest of a paragraph for every wrapped row.
// It answers the standard EDIT messages (WM_GETTEXT, EM_GETSEL,
// EM_SETSEL, EM_REPLACESEL...) that tests and assistive tools send; their
// positions count a text area's line break as CR LF, as EDIT's do.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/EditHistory.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextRows.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Shaper.h"

class TWin32TextView : public TWin32Control {
public:
  // A TCustomMemo makes a text area that wraps at its width; any other
  // edit a one-line box that scrolls sideways.
  explicit TWin32TextView(TCustomEdit& Edit);
  ~TWin32TextView() override;

  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // The text as the neutral control has it: a text area's lines joined by
  // CR LF.
  std::string GetText() const;
  void SetText(const std::string& Text);
  void SelectAll();
  std::string GetSelText() const;
  // Line Index as separated by line breaks; cannot be undone.
  void ReplaceLine(int Index, std::string_view Text);
  // Puts the selection on the clipboard; a text area's as its bytes read.
  void Copy() const;

protected:
  void ApplyAppearance() override;

private:
  bool SingleLine() const { return FMemo == nullptr; }
  bool WordWrap() const { return FMemo != nullptr && FMemo->WordWrap(); }

  // The characters (a text area's lines separated by '\n'); forgets what
  // could be undone; the caret goes to the end of a box, the start of an
  // area.
  void SetChars(std::u16string Chars);
  // Line breaks of other programs become the view's own.
  std::u16string Normalized(std::u16string_view Chars) const;
  // Positions as EDIT's messages count them (CR LF two) and back.
  std::size_t ToOuter(std::size_t Pos) const;
  std::size_t ToInner(std::size_t Pos) const;
  std::wstring OuterText() const;

  // Replaces From..To with Chars as the user's edit (undoable).
  void Edit(std::size_t From, std::size_t To, std::u16string_view Chars, bool Typing = false);
  void Apply(std::size_t From, std::size_t To, std::u16string_view Chars);
  // Takes Next, the text with From..To replaced by Added characters, for
  // good (no undo); the caret and the other end of the selection follow.
  void ReplaceForGood(std::size_t From, std::size_t To, std::size_t Added, std::u16string Next);
  void Undo();
  void Redo();
  void Cut();
  void Paste();
  void SetSelection(std::size_t Anchor, std::size_t Caret);

  void MeasureFont();
  void Relayout();
  void UpdateScrollBars();
  RECT ClientArea() const;
  RECT TextRect() const;
  int RowLeft(std::size_t Row) const;
  int RowTop(std::size_t Row) const;
  // A row that holds characters that need shaping is shaped whole and
  // answers for its carets, hit-tests and selection; other rows are
  // measured from the per-character table. Null for those.
  const TWin32ShapedRow* ShapedRow(std::size_t Row) const;
  double RowWidth(std::size_t Row) const;
  // X of the caret before Pos, from the row's left edge, and back.
  double XInRow(std::size_t Row, std::size_t Pos) const;
  std::size_t PosInRow(std::size_t Row, double X) const;
  POINT CaretPoint(std::size_t Pos) const;
  std::size_t PosAtPoint(int X, int Y) const;
  void MoveCaret(std::size_t Pos, bool Extend);
  void EnsureCaretVisible();
  void ScrollTo(int X, int Y);
  void OnScroll(int Bar, WPARAM WParam);
  void Refresh();
  void PlaceCaret() const;

  bool HandleKey(WPARAM Key);
  void HandleChar(wchar_t Char);
  LRESULT DialogCode(const MSG* Key) const;
  std::size_t WordStart(std::size_t Pos) const;
  std::size_t WordEnd(std::size_t Pos) const;

  void Paint();
  COLORREF Ink() const;
  void PaintRow(HDC Dc, std::size_t Row, int Top, int Left, int Right, bool ShowSelection);
  void PaintShapedRow(HDC Dc, const TWin32ShapedRow& Shaped, std::size_t Row, int Top, int Left,
                      int Right, bool ShowSelection);

  TCustomEdit& FEdit;
  TCustomMemo* FMemo;
  std::u16string FText;
  TTextRows FRows;
  HFONT FFont = nullptr;
  // Holds the font for measuring, and the bitmap being painted while a
  // paint lasts: shaped rows draw into the context they were shaped on.
  HDC FMeasureDc = CreateCompatibleDC(nullptr);
  TWin32Shaper FShaper{FMeasureDc};
  // Shaped rows by their first position, until the next layout; a null
  // row needs no shaping.
  mutable std::unordered_map<std::size_t, std::unique_ptr<TWin32ShapedRow>> FShaped;
  int FRowHeight = 1;
  bool FReadOnly = false;
  std::size_t FCaret = 0;
  std::size_t FAnchor = 0;
  double FGoalX = -1;
  int FScrollX = 0;
  int FScrollY = 0;
  bool FSelecting = false;
  TEditHistory<std::u16string> FHistory;
};
