#pragma once
// The edit box and the text area on Win32: a window of our own over the
// neutral TTextEditor. It turns window messages into the editor's calls
// (keys through the editor's key table), paints the editor's plan (runs of
// plain characters, rows shaped by Uniscribe, the selection clipped over
// the same glyphs), and keeps the system caret, the input method's
// composition window, the clipboard, the context menu and the scroll bars.
// It answers the standard EDIT messages (WM_GETTEXT, EM_GETSEL,
// EM_SETSEL, EM_REPLACESEL...) that tests and assistive tools send; their
// positions count a text area's line break as CR LF, as EDIT's do.

#include <memory>
#include <string>

#include "toolkit/SharedChars.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextEditor.h"
#include "toolkit/win32/Win32ClipboardRead.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Shaper.h"

class TWin32TextView : public TWin32Control, private ITextEditorHost<TSharedChars> {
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
  void SelectAll() { FEditor.SelectAll(); }
  std::string GetSelText() const;
  // Line Index as separated by line breaks; cannot be undone.
  void ReplaceLine(int Index, std::string_view Text) { FEditor.ReplaceLine(Index, Text); }
  // Puts the selection on the clipboard; a text area's as its bytes read.
  void Copy() { FEditor.Execute(TEditCommand::Copy); }
  const TTextEditor<TSharedChars>& Editor() const { return FEditor; }
  void PutLine(TLinePut<TSharedChars>&& Put) { FEditor.PutLine(std::move(Put)); }

protected:
  void ApplyAppearance() override;

private:
  bool SingleLine() const { return FMemo == nullptr; }

  // The editor's host.
  void EditorUpdate() override;
  void EditorScrolled() override;
  void EditorCaretMoved() override;
  void EditorTextChanged(std::size_t From, std::size_t Removed, std::size_t Added) override;
  void EditorCopy(std::size_t From, std::size_t To) override;
  std::optional<TSharedChars> EditorClipboardText() override;
  void EditorContextMenu(double X, double Y) override;

  // Positions as EDIT's messages count them (CR LF two) and back.
  std::size_t ToOuter(std::size_t Pos) const;
  std::size_t ToInner(std::size_t Pos) const;
  std::wstring OuterText() const;
  TSharedChars Normalized(const wchar_t* Chars) const;

  void MeasureFont();
  RECT ClientArea() const;
  RECT TextRect() const;
  void UpdateView();
  void UpdateScrollBars();
  void OnScroll(int Bar, WPARAM WParam);
  void PlaceCaret();
  void PlaceComposition() const;
  bool ShowsCaret() const;
  POINT PointOf(std::size_t Pos) const;

  bool HandleKey(WPARAM Key);
  void HandleChar(wchar_t Char);
  void Press(UINT Msg, LPARAM LParam, WPARAM Keys);
  void ShowMenuAt(POINT Screen);
  LRESULT DialogCode(const MSG* Key) const;

  void Paint();
  COLORREF Ink() const;

  TCustomEdit& FEdit;
  TCustomMemo* FMemo;
  TTextEditor<TSharedChars> FEditor{*this};
  // The bytes a copy promised the clipboard, until it takes them or drops
  // our text.
  std::shared_ptr<const std::string> FRendering;
  void RenderCopy();
  // A paste read from another program, under way.
  std::unique_ptr<TWin32ClipboardRead> FPasteRead;
  void EndPasteRead();
  HFONT FFont = nullptr;
  // Holds the font for measuring, and the bitmap being painted while a
  // paint lasts: shaped rows draw into the context they were shaped on.
  HDC FMeasureDc = CreateCompatibleDC(nullptr);
  TWin32Shaper FShaper{FMeasureDc};
  int FFontAscent = 0;
  TClickCounter FClicks;
  bool FCaretMade = false;
  bool FComposing = false;
  char16_t FHighSurrogate = 0;
};
