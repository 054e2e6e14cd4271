#pragma once
// The editor behind every edit box and text area, whatever the backend: the
// text, the caret and the selection, edits with their undo history, caret
// stops at grapheme clusters, word steps, the key table, mouse selection,
// an input method's composition, scrolling, hit-tests and the plan of what
// to paint. A backend's view only turns its platform's events into calls
// here, paints the plan, and reaches its clipboard, caret and assistive
// technology through the host.
//
// The text is the backend's own string type (Qt's shared QString, a
// std::u16string), so a text of megabytes is shared, never copied on the
// way; TTextTraits says how to read and change it. A text area's lines are
// separated by '\n'.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/EditHistory.h"
#include "toolkit/EditMenu.h"
#include "toolkit/HugePages.h"
#include "toolkit/LinePut.h"
#include "toolkit/TextBreaks.h"
#include "toolkit/TextCodec.h"
#include "toolkit/TextEditorKeys.h"
#include "toolkit/TextLines.h"
#include "toolkit/TextRows.h"
#include "toolkit/TextShaper.h"

template <class TString> struct TTextTraits;

// Bytes as the program copies them, for the traits of strings of the
// standard library.
struct TStdBytesTraits {
  using TBytes = std::string;
  // Room for a text's bytes; what is never written is never touched.
  static TBytes Bytes(std::size_t Room) {
    TBytes Made;
#if defined(__cpp_lib_string_resize_and_overwrite)
    Made.resize_and_overwrite(Room, [](char*, std::size_t Size) { return Size; });
#else
    Made.resize(Room);
#endif
    return Made;
  }
  static char* BytesData(TBytes& B) {
    return B.data();
  }
  static void TruncateBytes(TBytes& B, std::size_t Size) {
    B.resize(Size);
  }
  static std::string_view BytesView(const TBytes& B) {
    return B;
  }
};

template <> struct TTextTraits<std::u16string> : TStdBytesTraits {
  static std::u16string_view View(const std::u16string& S) { return S; }
  static std::u16string Make(std::u16string_view Chars) { return std::u16string(Chars); }
  static void Replace(std::u16string& S, std::size_t From, std::size_t Count,
                      const std::u16string& With) {
    S.replace(From, Count, With);
  }
  // Room for Size units, to be written through Data and cut with Truncate.
  static std::u16string Uninitialized(std::size_t Size) { return std::u16string(Size, u'\0'); }
  static char16_t* Data(std::u16string& S) { return S.data(); }
  static void Truncate(std::u16string& S, std::size_t Size) { S.resize(Size); }
};

// What the editor tells its view.
template <class TString> class ITextEditorHost {
public:
  virtual ~ITextEditorHost() = default;
  // Something shown changed.
  virtual void EditorUpdate() = 0;
  // The scroll range or position changed.
  virtual void EditorScrolled() = 0;
  // The caret or the selection moved.
  virtual void EditorCaretMoved() = 0;
  // From..To is about to change (assistive technology is told what went).
  virtual void EditorTextChanging(std::size_t /*From*/, std::size_t /*To*/) {}
  // From..From+Removed gave way to Added units.
  virtual void EditorTextChanged(std::size_t From, std::size_t Removed, std::size_t Added) = 0;
  // The user made a selection (the X11 primary selection takes it).
  virtual void EditorUserSelected() {}
  // Puts From..To on the clipboard as the program's own copy does.
  virtual void EditorCopy(std::size_t From, std::size_t To) = 0;
  virtual std::optional<TString> EditorClipboardText() = 0;
  // A composition ended without its commit (the user edited or moved
  // elsewhere): the input method is told to start afresh.
  virtual void EditorCompositionDropped() {}
  // Opens the context menu at a point of the view.
  virtual void EditorContextMenu(double /*X*/, double /*Y*/) {}
};

// Where the text lies in the view, in the view's pixels: the text rectangle
// (a text area's rows start at its top, scrolled; a one-line box's row is
// its height) and the view's whole size, which scrolling must fill.
struct TEditorView {
  double Left = 0;
  double Top = 0;
  double Width = 1;
  double Height = 1;
  double ClientWidth = 1;
  double ClientHeight = 1;
};

enum class TEditorAlign : std::uint8_t { Left, Center, Right };

// One row to paint: the characters in sight drawn from Left (a fast-path
// row) or the shaped row drawn from Left, its baseline, and the stretches
// the selection and an input method's composition cover.
struct TEditorPaintRow {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::size_t First = 0;
  std::size_t Last = 0;
  double Left = 0;
  double Top = 0;
  double Baseline = 0;
  const TShapedRow* Shaped = nullptr;
  std::vector<TTextSpan> Selection;
  std::vector<TTextSpan> Composition;
};

// Presses that follow each other quickly and near enough count up to a
// triple click. A press the system calls a double click (Double) is one
// whatever came before it.
class TClickCounter {
public:
  int Press(double X, double Y, std::uint64_t TimeMs, std::uint64_t IntervalMs,
            bool Double = false) {
    const bool Again = FCount > 0 && TimeMs - FTime <= IntervalMs && std::abs(X - FX) <= 4 &&
                       std::abs(Y - FY) <= 4;
    FCount = Again && FCount < 3 ? FCount + 1 : 1;
    if (Double && FCount < 2) {
      FCount = 2;
    }
    FTime = TimeMs;
    FX = X;
    FY = Y;
    return FCount;
  }

private:
  int FCount = 0;
  std::uint64_t FTime = 0;
  double FX = 0;
  double FY = 0;
};

template <class TString> class TTextEditor {
  using Traits = TTextTraits<TString>;

public:
  static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

  explicit TTextEditor(ITextEditorHost<TString>& Host) : FHost(Host) {}

  // Settings ---------------------------------------------------------------

  // One line: no line breaks of its own, the caret kept in sight by
  // scrolling sideways; a text area wraps at its width when WordWrap.
  void SetSingleLine(bool Value) {
    FSingleLine = Value;
    Relayout();
  }
  bool SingleLine() const { return FSingleLine; }
  void SetWordWrap(bool Value) {
    if (FWordWrap != Value) {
      FWordWrap = Value;
      Relayout();
    }
  }
  bool WordWrap() const { return FWordWrap && !FSingleLine; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool ReadOnly() const { return FReadOnly; }
  // Whether Enter makes a line break in a text area.
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  void SetAlign(TEditorAlign Value) {
    FAlign = Value;
    FHost.EditorUpdate();
  }

  // The font: a character's advance, and the row's height and ascent.
  // Tabs take eight blanks, other control characters one, and a surrogate
  // pair (outside a shaped row) the room of the replacement character, on
  // its first half.
  void SetFont(std::function<double(char16_t)> CharWidth, double RowHeight, double Ascent) {
    const double Blank = CharWidth(u' ');
    const double Replacement = CharWidth(0xFFFD);
    FRows.SetMeasure([CharWidth, Blank, Replacement](char16_t C) -> double {
      if (C == u'\t') {
        return 8 * Blank;
      }
      if (C < 0x20) {
        return Blank;
      }
      if (C >= 0xD800 && C < 0xE000) {
        return C < 0xDC00 ? Replacement : 0;
      }
      return CharWidth(C);
    });
    FBaseRowHeight = std::max(1.0, RowHeight);
    FBaseAscent = Ascent;
    ForgetShapes();
    Relayout();
  }
  void SetShaper(const ITextShaper* Shaper) {
    FShaper = Shaper;
    FRows.SetShaper(Shaper);
    ForgetShapes();
    Relayout();
  }
  void SetView(const TEditorView& View) {
    const bool Rewrap = View.Width != FView.Width;
    FView = View;
    if (Rewrap) {
      Relayout();
    } else {
      ClampScroll();
    }
    if (FSingleLine) {
      EnsureCaretVisible();
    }
  }
  const TEditorView& View() const { return FView; }

  // Text and selection ----------------------------------------------------

  const TString& Text() const { return FText; }
  std::u16string_view Chars() const { return Traits::View(FText); }
  std::size_t Size() const { return Chars().size(); }
  // Forgets what could be undone; the caret goes to the end of a one-line
  // box and to the start of a text area.
  void SetText(TString Value) {
    const std::size_t Removed = Size();
    FHost.EditorTextChanging(0, Removed);
    FText = std::move(Value);
    TextReplaced();
    FHistory.Clear();
    FComposeFrom = None;
    FCaret = FAnchor = FSingleLine ? Size() : 0;
    FGoalX = -1;
    FScrollX = FScrollY = 0;
    ForgetShapes();
    Relayout();
    EnsureCaretVisible();
    FHost.EditorTextChanged(0, Removed, Size());
    Changed();
  }

  std::size_t Caret() const { return FCaret; }
  std::size_t Anchor() const { return FAnchor; }
  std::size_t SelStart() const { return std::min(FCaret, FAnchor); }
  std::size_t SelEnd() const { return std::max(FCaret, FAnchor); }
  bool HasSelection() const { return FCaret != FAnchor; }
  TString SelectedText() const { return Mid(SelStart(), SelEnd()); }
  // The whole text comes shared where the string type shares.
  TString Mid(std::size_t From, std::size_t To) const {
    return From == 0 && To >= Size() ? FText : Traits::Make(Chars().substr(From, To - From));
  }

  void SetSelection(std::size_t Anchor, std::size_t Caret) {
    DropComposition();
    FAnchor = std::min(Anchor, Size());
    FCaret = std::min(Caret, Size());
    FGoalX = -1;
    FHistory.EndTyping();
    EnsureCaretVisible();
    Changed();
  }
  // A text area keeps its scroll position; a one-line box shows the end.
  void SelectAll() {
    DropComposition();
    FAnchor = 0;
    FCaret = Size();
    FGoalX = -1;
    FHistory.EndTyping();
    if (FSingleLine) {
      EnsureCaretVisible();
    }
    Changed();
  }

  // Replaces line Index (0-based, as separated by '\n') with the bytes of
  // Text, for good (no undo); the caret and the selection's other end
  // follow. The new text is made in place, so a line of megabytes is
  // converted once.
  void ReplaceLine(int Index, std::string_view Bytes) {
    DropComposition();
    const std::u16string_view Now = Chars();
    std::size_t Start = 0;
    std::size_t End = 0;
    if (Index < 0 || !FindLine(Now, std::size_t(Index), Start, End)) {
      return;
    }
    const std::size_t Tail = Now.size() - End;
    TString Next = Traits::Uninitialized(Start + Bytes.size() + Tail);
    char16_t* Out = Traits::Data(Next);
    PreferHugePages(Out, (Start + Bytes.size() + Tail) * sizeof(char16_t));
    std::copy_n(Now.data(), Start, Out);
    const std::size_t Added = TextToLines(Bytes, Out + Start);
    std::copy_n(Now.data() + End, Tail, Out + Start + Added);
    Traits::Truncate(Next, Start + Added + Tail);
    ReplaceForGood(Start, End, Added, std::move(Next));
  }

  // Takes Next, the text with From..To replaced by Added units, for good.
  void ReplaceForGood(std::size_t From, std::size_t To, std::size_t Added, TString Next) {
    TakeForGood(From, To, Added, std::move(Next), nullptr, nullptr);
  }

  // ReplaceLine in two halves (see TLinePut): what the text and its layout
  // are now, for Fill on another thread.
  TLinePut<TString> PrepareLine(int Index) const {
    TLinePut<TString> Put;
    Put.Index = Index;
    Put.Before = FText;
    Put.Version = FVersion;
    Put.Rows = FRows.PlainCopy();
    Put.Lines = !FSingleLine;
    Put.WrapWidth = WrapWidth();
    return Put;
  }
  // Takes what Fill made when nothing changed since PrepareLine, or
  // replaces the line from its bytes; the text's bytes are then kept for
  // copying it whole.
  void PutLine(TLinePut<TString>&& Put) {
    if (Put.Version != FVersion || !Put.Found) {
      ReplaceLine(Put.Index, Put.LineBytes());
      return;
    }
    DropComposition();
    TakeForGood(Put.Start, Put.End, Put.Added, std::move(Put.Next),
                Put.LaidOut ? &Put.Rows : nullptr,
                std::make_shared<const typename Traits::TBytes>(std::move(Put.Bytes)));
  }
  // The bytes of From..To as the program copies them, when that is the
  // whole text and a put line made them; shared, so a clipboard can serve
  // them after the text has changed.
  std::shared_ptr<const typename Traits::TBytes> BytesOf(std::size_t From, std::size_t To) const {
    return From == 0 && To == Size() ? FTextBytes : nullptr;
  }

  // Editing ---------------------------------------------------------------

  bool CanUndo() const { return !FReadOnly && FHistory.CanUndo(); }
  bool CanRedo() const { return !FReadOnly && FHistory.CanRedo(); }
  void Undo() {
    DropComposition();
    if (!FReadOnly) {
      FHistory.Undo(
          [this](std::size_t From, std::size_t To, const TString& With) { Apply(From, To, With); });
    }
  }
  void Redo() {
    DropComposition();
    if (!FReadOnly) {
      FHistory.Redo(
          [this](std::size_t From, std::size_t To, const TString& With) { Apply(From, To, With); });
    }
  }
  void ClearUndo() { FHistory.Clear(); }

  // Replaces From..To as the user's edit (undoable). Typed characters that
  // follow each other are undone together.
  void Edit(std::size_t From, std::size_t To, TString With, bool Typing = false,
            TTextRows* LaidOutRows = nullptr) {
    if (FReadOnly || (From == To && Traits::View(With).empty())) {
      return;
    }
    if (Composing()) {
      // Positions of the text without the composition.
      const std::size_t Gap = FComposeTo - FComposeFrom;
      auto Outside = [&](std::size_t Pos) {
        return Pos <= FComposeFrom ? Pos : Pos >= FComposeTo ? Pos - Gap : FComposeFrom;
      };
      From = Outside(From);
      To = Outside(To);
      DropComposition();
    }
    FHistory.Record(From, Mid(From, To), With, Typing);
    Apply(From, To, With, LaidOutRows);
  }
  // Characters the user typed, in place of the selection; control
  // characters are not typed text.
  bool Type(TString Chars) {
    const std::u16string_view View = Traits::View(Chars);
    if (FReadOnly || View.empty() ||
        std::any_of(View.begin(), View.end(), [](char16_t C) { return C < 0x20 || C == 0x7F; })) {
      return false;
    }
    Edit(SelStart(), SelEnd(), std::move(Chars), true);
    return true;
  }
  // Line breaks of other programs become the view's own.
  TString Normalized(TString Chars) const {
    return NormalizedBreaks(std::move(Chars), FSingleLine);
  }
  void Paste(TString Chars) { Edit(SelStart(), SelEnd(), Normalized(std::move(Chars))); }
  // Paste in two halves, for a text of megabytes: what a paste needs made
  // on another thread (TPastePut::Fill), then the paste with what it made.
  // A paste over the whole text takes the rows laid out there, unless the
  // text, its layout or the selection changed in between.
  TPastePut<TString> PreparePaste() const {
    TPastePut<TString> Put;
    Put.Version = FVersion;
    Put.SingleLine = FSingleLine;
    if (WholeSelected()) {
      Put.Rows = FRows.PlainCopy();
      Put.LayOut = true;
      Put.Lines = !FSingleLine;
      Put.WrapWidth = WrapWidth();
    }
    return Put;
  }
  void PutPaste(TPastePut<TString>&& Put) {
    const bool Take = Put.LaidOut && Put.Version == FVersion && WholeSelected();
    Edit(SelStart(), SelEnd(), std::move(Put.Chars), false, Take ? &Put.Rows : nullptr);
  }
  // Runs Work on another thread, then Then back on this one.
  using TAside = std::function<void(std::function<void()> Work, std::function<void()> Then)>;
  // Pastes Chars now or, a text of LongPaste units or more, in two halves,
  // the first through Aside; Ended runs once the paste is in.
  void PasteNowOrAside(TString Chars, const TAside& Aside, std::function<void()> Ended) {
    if (Traits::View(Chars).size() < LongPaste) {
      Paste(std::move(Chars));
      Ended();
      return;
    }
    auto Put = std::make_shared<TPastePut<TString>>(PreparePaste());
    Aside([Put, Pasted = std::move(Chars)] { Put->Fill(Pasted); },
          [this, Put, Ended = std::move(Ended)] {
            PutPaste(std::move(*Put));
            Ended();
          });
  }
  // Drops Chars at Pos; a move within the view takes the selection away
  // first, as one more step.
  void Drop(std::size_t Pos, TString Chars, bool MoveSelection) {
    DropComposition();
    Pos = std::min(Pos, Size());
    Chars = Normalized(std::move(Chars));
    if (MoveSelection && HasSelection()) {
      if (Pos >= SelStart() && Pos <= SelEnd()) {
        return;
      }
      const std::size_t From = SelStart();
      const std::size_t To = SelEnd();
      if (Pos > To) {
        Pos -= To - From;
      }
      Edit(From, To, TString());
      FHistory.EndTyping();
    }
    const std::size_t Added = Traits::View(Chars).size();
    Edit(Pos, Pos, std::move(Chars));
    SetSelection(Pos, Pos + Added);
  }

  // Runs a context menu's command.
  void Execute(TEditCommand Command) {
    switch (Command) {
    case TEditCommand::Undo:
      Undo();
      break;
    case TEditCommand::Redo:
      Redo();
      break;
    case TEditCommand::Cut:
      Act({TEditorAction::Cut});
      break;
    case TEditCommand::Copy:
      Act({TEditorAction::Copy});
      break;
    case TEditCommand::Paste:
      Act({TEditorAction::Paste});
      break;
    case TEditCommand::Delete:
      Edit(SelStart(), SelEnd(), TString());
      break;
    case TEditCommand::SelectAll:
      SelectAll();
      FHost.EditorUserSelected();
      break;
    case TEditCommand::None:
      break;
    }
  }
  TEditMenuState MenuState(bool ClipboardHasText) const {
    TEditMenuState State;
    State.ReadOnly = FReadOnly;
    State.CanUndo = FHistory.CanUndo();
    State.CanRedo = FHistory.CanRedo();
    State.HasSelection = HasSelection();
    State.AllSelected = SelStart() == 0 && SelEnd() == Size();
    State.Empty = Size() == 0;
    State.ClipboardHasText = ClipboardHasText;
    return State;
  }

  // Keys: false for a key the editor leaves to its window (Tab, Enter in a
  // one-line box, anything it has no action for).
  bool Key(TShortCut Key) {
    const TEditorKey Bound = EditorKey(Key);
    return Bound.Action != TEditorAction::None && Act(Bound);
  }

  bool Act(TEditorKey Bound) {
    const std::u16string_view Now = Chars();
    const std::size_t From = SelStart();
    const std::size_t To = SelEnd();
    const bool Selected = From != To;
    const bool Extend = Bound.Extend;
    const std::size_t Row = FRows.RowOf(FCaret);
    switch (Bound.Action) {
    case TEditorAction::CharLeft:
      MoveCaret(Selected && !Extend ? From : PreviousGrapheme(Now, FCaret), Extend);
      break;
    case TEditorAction::CharRight:
      MoveCaret(Selected && !Extend ? To : NextGrapheme(Now, FCaret), Extend);
      break;
    case TEditorAction::WordLeft:
      MoveCaret(GraphemeStart(Now, PreviousWord(Now, FCaret)), Extend);
      break;
    case TEditorAction::WordRight:
      MoveCaret(GraphemeStart(Now, NextWord(Now, FCaret)), Extend);
      break;
    case TEditorAction::RowStart:
      MoveCaret(FRows.RowStart(Row), Extend);
      break;
    case TEditorAction::RowEnd:
      MoveCaret(FRows.RowEnd(Row), Extend);
      break;
    case TEditorAction::TextStart:
      MoveCaret(0, Extend);
      break;
    case TEditorAction::TextEnd:
      MoveCaret(Size(), Extend);
      break;
    case TEditorAction::RowUp:
      return Vertical(-1, Extend);
    case TEditorAction::RowDown:
      return Vertical(1, Extend);
    case TEditorAction::PageUp:
      return Vertical(-PageRows(), Extend);
    case TEditorAction::PageDown:
      return Vertical(PageRows(), Extend);
    case TEditorAction::Backspace:
      // One code point at a time, as text boxes do: a letter's marks can
      // be taken back one by one.
      Edit(Selected ? From : PreviousCodePoint(Now, FCaret), To, TString());
      break;
    case TEditorAction::Delete:
      Edit(From, Selected ? To : NextGrapheme(Now, FCaret), TString());
      break;
    case TEditorAction::DeleteWordLeft:
      Edit(Selected ? From : GraphemeStart(Now, PreviousWord(Now, FCaret)), To, TString());
      break;
    case TEditorAction::DeleteWordRight:
      Edit(From, Selected ? To : GraphemeStart(Now, NextWord(Now, FCaret)), TString());
      break;
    case TEditorAction::NewLine:
      if (FSingleLine || !FWantReturns) {
        return false;
      }
      Edit(From, To, Traits::Make(u"\n"));
      break;
    case TEditorAction::SelectAll:
      SelectAll();
      FHost.EditorUserSelected();
      break;
    case TEditorAction::Undo:
      Undo();
      break;
    case TEditorAction::Redo:
      Redo();
      break;
    case TEditorAction::Copy:
      if (Selected) {
        FHost.EditorCopy(From, To);
      }
      break;
    case TEditorAction::Cut:
      if (Selected && !FReadOnly) {
        FHost.EditorCopy(From, To);
        Edit(From, To, TString());
      }
      break;
    case TEditorAction::Paste:
      if (!FReadOnly) {
        if (std::optional<TString> Chars = FHost.EditorClipboardText()) {
          Paste(std::move(*Chars));
        }
      }
      break;
    case TEditorAction::ContextMenu: {
      const TTextSpan Caret = CaretBox();
      FHost.EditorContextMenu(Caret.Left, RowTop(FRows.RowOf(FCaret)) + FRowHeight);
      break;
    }
    case TEditorAction::None:
      return false;
    }
    if (Extend && HasSelection()) {
      FHost.EditorUserSelected();
    }
    return true;
  }

  // Mouse -----------------------------------------------------------------

  // A press of the left button; Clicks counts a double or triple click.
  // True when it fell inside the selection, where moving starts a drag
  // (DragMayStart) and a release without one places the caret.
  bool MouseDown(double X, double Y, bool Shift, int Clicks) {
    DropComposition();
    const std::size_t Pos = PosAtPoint(X, Y);
    FGoalX = -1;
    FDragPending = false;
    if (Clicks == 1 && !Shift && HasSelection() && Pos >= SelStart() && Pos < SelEnd()) {
      FDragPending = true;
      return true;
    }
    FSelecting = true;
    if (Clicks == 2) {
      // The word under the pointer: a press on a character's right half
      // rounds to the stop after it, which may begin the next word.
      std::size_t Under = Pos;
      const std::size_t Row = FRows.RowOf(Pos);
      if (Under > FRows.RowStart(Row) && RowLeft(Row) + XInRow(Row, Under) > X) {
        Under = PreviousGrapheme(Chars(), Under);
      }
      const auto [Start, End] = WordAt(Chars(), Under);
      SetSelection(Start, End);
    } else if (Clicks >= 3) {
      if (FSingleLine) {
        SelectAll();
      } else {
        const std::u16string_view Now = Chars();
        const std::size_t Start = Pos == 0 ? 0 : Now.rfind(u'\n', Pos - 1) + 1;
        const std::size_t End = std::min(Now.find(u'\n', Pos), Now.size());
        SetSelection(Start, End);
      }
    } else {
      MoveCaret(Pos, Shift);
    }
    if (Clicks >= 2 && HasSelection()) {
      // A word or a line is a whole selection at the press.
      FHost.EditorUserSelected();
    }
    return false;
  }
  void MouseMove(double X, double Y) {
    if (FSelecting) {
      MoveCaret(PosAtPoint(X, Y), true);
    }
  }
  void MouseUp(double X, double Y) {
    if (FDragPending) {
      FDragPending = false;
      MoveCaret(PosAtPoint(X, Y), false);
    }
    if (FSelecting) {
      FSelecting = false;
      if (HasSelection()) {
        FHost.EditorUserSelected();
      }
    }
  }
  // The press inside the selection turned into a drag.
  void DragStarted() { FDragPending = false; }
  void CancelMouse() {
    FSelecting = false;
    FDragPending = false;
  }
  bool Selecting() const { return FSelecting; }

  // Input methods ---------------------------------------------------------

  // The text being composed, shown in place of the selection with the
  // caret at Cursor within it; not an edit until it is committed.
  void SetComposition(TString Preedit, std::size_t Cursor) {
    if (FReadOnly) {
      return;
    }
    std::size_t At = SelStart();
    if (FComposeFrom != None) {
      At = FComposeFrom;
      RawReplace(FComposeFrom, FComposeTo, TString());
    } else if (HasSelection()) {
      Edit(SelStart(), SelEnd(), TString());
    }
    const std::size_t Length = Traits::View(Preedit).size();
    if (Length == 0) {
      FComposeFrom = None;
      FCaret = FAnchor = At;
    } else {
      RawReplace(At, At, Preedit);
      FComposeFrom = At;
      FComposeTo = At + Length;
      FCaret = FAnchor = At + std::min(Cursor, Length);
    }
    EnsureCaretVisible();
    Changed();
  }
  // Ends a composition with Text, which replaces ReplaceLength units from
  // ReplaceStart (relative to the caret) as well when the method asks.
  void Commit(TString Text, long long ReplaceStart = 0, std::size_t ReplaceLength = 0) {
    if (FComposeFrom != None) {
      RawReplace(FComposeFrom, FComposeTo, TString());
      FCaret = FAnchor = FComposeFrom;
      FComposeFrom = None;
    }
    if (ReplaceLength > 0) {
      const auto Start = static_cast<std::size_t>(std::clamp<long long>(
          static_cast<long long>(FCaret) + ReplaceStart, 0, static_cast<long long>(Size())));
      Edit(Start, std::min(Size(), Start + ReplaceLength), std::move(Text), true);
    } else if (!Traits::View(Text).empty()) {
      Edit(SelStart(), SelEnd(), std::move(Text), true);
    } else {
      Changed();
    }
  }
  bool Composing() const { return FComposeFrom != None; }
  bool WholeSelected() const { return SelStart() == 0 && SelEnd() == Size() && !Composing(); }
  // Takes an uncommitted composition out of the text: anything else done
  // to the text meanwhile would mix the input method's text into it and
  // into what undo remembers.
  void DropComposition() {
    if (FComposeFrom == None) {
      return;
    }
    const std::size_t At = FComposeFrom;
    const std::size_t To = FComposeTo;
    FComposeFrom = None;
    RawReplace(At, To, TString());
    FCaret = FAnchor = At;
    FHost.EditorCompositionDropped();
  }

  // What an input method sees round the caret: up to Reach units either
  // side of the caret and the selection, without the composition, and the
  // caret and anchor within it. A text of megabytes is not sent whole.
  struct TSurrounding {
    TString Text;
    std::size_t Caret = 0;
    std::size_t Anchor = 0;
    // Where Text starts in the text.
    std::size_t Offset = 0;
  };
  TSurrounding Surrounding(std::size_t Reach = 1024) const {
    const std::u16string_view Now = Chars();
    const bool Cut = Composing();
    const std::size_t Gap = Cut ? FComposeTo - FComposeFrom : 0;
    const std::size_t Caret = Cut ? FComposeFrom : FCaret;
    const std::size_t Anchor = Cut ? FComposeFrom : FAnchor;
    std::size_t Low = std::min(Caret, Anchor);
    Low = Low > Reach ? Low - Reach : 0;
    const std::size_t High = std::min(Now.size() - Gap, std::max(Caret, Anchor) + Reach);
    const std::size_t Length = Now.size() - Gap;
    auto Unit = [&](std::size_t P) { return Now[Cut && P >= FComposeFrom ? P + Gap : P]; };
    auto IsHigh = [](char16_t C) { return C >= 0xD800 && C < 0xDC00; };
    auto IsLow = [](char16_t C) { return C >= 0xDC00 && C < 0xE000; };
    // Never half a surrogate pair at either edge.
    if (Low > 0 && Low < High && IsLow(Unit(Low)) && IsHigh(Unit(Low - 1))) {
      ++Low;
    }
    std::size_t End = High;
    if (End < Length && End > Low && IsHigh(Unit(End - 1)) && IsLow(Unit(End))) {
      --End;
    }
    std::u16string Out;
    Out.reserve(End - Low);
    for (std::size_t P = Low; P < End; ++P) {
      Out += Unit(P);
    }
    return {Traits::Make(Out), Caret - Low, Anchor - Low, Low};
  }
  std::size_t CompositionStart() const { return FComposeFrom; }
  std::size_t CompositionEnd() const { return FComposeTo; }

  // Geometry --------------------------------------------------------------

  double RowHeight() const { return FRowHeight; }
  // How far the unit at Pos moves the pen, as laid out: a cluster that
  // needs shaping has its whole width on its first unit.
  double UnitAdvance(std::size_t Pos) const { return FRows.UnitAdvance(Pos); }
  double Ascent() const { return FAscent; }
  std::size_t RowCount() const { return FRows.RowCount(); }
  std::size_t RowOf(std::size_t Pos) const { return FRows.RowOf(Pos); }
  std::size_t RowStart(std::size_t Row) const { return FRows.RowStart(Row); }
  std::size_t RowEnd(std::size_t Row) const { return FRows.RowEnd(Row); }
  // The rows that line Index (as separated by '\n') is shown on.
  std::size_t RowsOfLine(std::size_t Index) const {
    std::size_t Start = 0;
    std::size_t End = 0;
    if (!FindLine(Chars(), Index, Start, End)) {
      return 0;
    }
    return FRows.RowOf(End) - FRows.RowOf(Start) + 1;
  }

  double RowTop(std::size_t Row) const {
    return FSingleLine ? FView.Top : FView.Top + static_cast<double>(Row) * FRowHeight - FScrollY;
  }
  double RowLeft(std::size_t Row) const {
    double Left = FView.Left - FScrollX;
    TEditorAlign Align = FAlign;
    const TShapedRow* Shaped = ShapedRow(Row);
    if (Shaped != nullptr && Shaped->RightToLeft() && Align == TEditorAlign::Left) {
      // A right-to-left row stands at the right, as text boxes align it.
      Align = TEditorAlign::Right;
    }
    if (Align == TEditorAlign::Left) {
      return Left;
    }
    const double Free = FView.Width - RowWidth(Row);
    if (Free > 0) {
      Left += Align == TEditorAlign::Center ? std::floor(Free / 2) : Free;
    }
    return Left;
  }
  double RowWidth(std::size_t Row) const {
    const TShapedRow* Shaped = ShapedRow(Row);
    return Shaped != nullptr ? Shaped->Width()
                             : FRows.Width(FRows.RowStart(Row), FRows.RowEnd(Row));
  }
  // Pen position of Pos within its row.
  double XInRow(std::size_t Row, std::size_t Pos) const {
    const std::size_t Start = FRows.RowStart(Row);
    const TShapedRow* Shaped = ShapedRow(Row);
    return Shaped != nullptr ? Shaped->CaretX(Pos - Start) : FRows.Width(Start, Pos);
  }
  // Where the caret before Pos stands: its x, and the width of the
  // character after it (1 at the end), in the view.
  TTextSpan CharBox(std::size_t Pos) const {
    Pos = std::min(Pos, Size());
    const std::size_t Row = FRows.RowOf(Pos);
    const double X = RowLeft(Row) + XInRow(Row, Pos);
    const std::size_t Next = Pos < FRows.RowEnd(Row) ? NextGrapheme(Chars(), Pos) : Pos;
    std::vector<TTextSpan> Spans;
    if (Next > Pos) {
      SpansInRow(Row, Pos, Next, Spans);
    }
    if (!Spans.empty()) {
      return Spans.front();
    }
    return {X, X + 1};
  }
  TTextSpan CaretBox() const { return CharBox(FCaret); }
  double CaretX() const {
    const std::size_t Row = FRows.RowOf(FCaret);
    return RowLeft(Row) + XInRow(Row, FCaret);
  }
  double CaretTop() const { return RowTop(FRows.RowOf(FCaret)); }

  // The caret stop nearest a point of the view.
  std::size_t PosAtPoint(double X, double Y) const {
    std::size_t Row = 0;
    if (!FSingleLine) {
      const double Index = std::floor((Y - RowTop(0)) / FRowHeight);
      Row = static_cast<std::size_t>(
          std::clamp(Index, 0.0, static_cast<double>(FRows.RowCount() - 1)));
    }
    return PosInRow(Row, X - RowLeft(Row));
  }
  std::size_t PosInRow(std::size_t Row, double X) const {
    const std::size_t Start = FRows.RowStart(Row);
    const std::size_t End = FRows.RowEnd(Row);
    if (const TShapedRow* Shaped = ShapedRow(Row)) {
      return std::min(End, Start + Shaped->PosAt(X));
    }
    return GraphemeStart(Chars(), FRows.PosAt(Start, End, FRows.X(Start) + X, true));
  }

  // Scrolling -------------------------------------------------------------

  double ScrollX() const { return FScrollX; }
  double ScrollY() const { return FScrollY; }
  double MaxScrollX() const {
    if (FSingleLine || WordWrap()) {
      return 0;
    }
    const double Width = std::ceil(FRows.WidestRow()) + 2 * (FView.Left);
    return std::max(0.0, Width - FView.ClientWidth);
  }
  double MaxScrollY() const {
    if (FSingleLine) {
      return 0;
    }
    const double Height =
        std::ceil(static_cast<double>(FRows.RowCount()) * FRowHeight + 2 * FView.Top);
    return std::max(0.0, Height - FView.ClientHeight);
  }
  void ScrollTo(double X, double Y) {
    const double OldX = FScrollX;
    const double OldY = FScrollY;
    FScrollX = X;
    FScrollY = Y;
    ClampScroll();
    if (FScrollX != OldX || FScrollY != OldY) {
      FHost.EditorScrolled();
      FHost.EditorCaretMoved();
      FHost.EditorUpdate();
    }
  }

  void EnsureCaretVisible() {
    const std::size_t Row = FRows.RowOf(FCaret);
    const double X = RowLeft(Row) + XInRow(Row, FCaret);
    if (FSingleLine) {
      const double InText = X + FScrollX - FView.Left;
      if (RowWidth(0) <= FView.Width) {
        FScrollX = 0;
      } else if (InText - FScrollX >= FView.Width) {
        FScrollX = InText - FView.Width + 1;
      } else if (InText < FScrollX) {
        FScrollX = InText;
      }
      FHost.EditorScrolled();
      return;
    }
    const double Y = RowTop(Row);
    double ScrollX = FScrollX;
    double ScrollY = FScrollY;
    if (Row == 0) {
      ScrollY = 0;
    } else if (Y < 0) {
      ScrollY += std::floor(Y);
    } else if (Row + 1 == FRows.RowCount()) {
      // The last row comes with the margin below it.
      ScrollY = MaxScrollY();
    } else if (Y + FRowHeight > FView.ClientHeight) {
      ScrollY += std::ceil(Y + FRowHeight - FView.ClientHeight);
    }
    if (!WordWrap()) {
      if (X < FView.Left) {
        ScrollX += std::floor(X - FView.Left);
      } else if (X + 1 > FView.Left + FView.Width) {
        ScrollX += std::ceil(X + 1 - FView.Left - FView.Width);
      }
    }
    FScrollX = ScrollX;
    FScrollY = ScrollY;
    ClampScroll();
    FHost.EditorScrolled();
  }

  // Painting --------------------------------------------------------------

  // The rows that meet the dirty rectangle, with what to draw of each.
  void PaintPlan(double Left, double Top, double Right, double Bottom, bool ShowSelection,
                 std::vector<TEditorPaintRow>& Out) const {
    Out.clear();
    std::size_t Row = 0;
    std::size_t Rows = 1;
    if (!FSingleLine) {
      Row = static_cast<std::size_t>(std::max(0.0, std::floor((Top - RowTop(0)) / FRowHeight)));
      Rows = FRows.RowCount();
    }
    for (; Row < Rows; ++Row) {
      const double RowY = RowTop(Row);
      if (RowY >= Bottom) {
        break;
      }
      TEditorPaintRow Paint;
      Paint.Start = FRows.RowStart(Row);
      Paint.End = FRows.RowEnd(Row);
      Paint.Top = RowY;
      Paint.Baseline = RowY + FAscent;
      const double RowX = RowLeft(Row);
      Paint.Shaped = ShapedRow(Row);
      if (Paint.Shaped != nullptr) {
        Paint.First = Paint.Start;
        Paint.Last = Paint.End;
        Paint.Left = RowX;
      } else {
        // Only the characters in sight, however long the row.
        const double Base = FRows.X(Paint.Start);
        Paint.First = FRows.PosAt(Paint.Start, Paint.End, Base + Left - RowX, false);
        Paint.Last = std::min(Paint.End,
                              FRows.PosAt(Paint.Start, Paint.End, Base + Right - RowX, false) + 1);
        // Keep whole clusters: a mark is never drawn apart from its letter.
        Paint.First = GraphemeStart(Chars(), Paint.First);
        if (Paint.Last < Paint.End) {
          Paint.Last = NextGrapheme(Chars(), Paint.Last - (Paint.Last > Paint.First ? 1 : 0));
        }
        Paint.Left = RowX + FRows.X(Paint.First) - Base;
      }
      if (ShowSelection && HasSelection()) {
        AddSpans(Row, RowX, SelStart(), SelEnd(), Paint.Selection);
      }
      if (FComposeFrom != None) {
        AddSpans(Row, RowX, FComposeFrom, FComposeTo, Paint.Composition);
      }
      Out.push_back(std::move(Paint));
    }
  }

  // The stretches (in the view) that From..To covers on Row.
  void SpansInRow(std::size_t Row, std::size_t From, std::size_t To,
                  std::vector<TTextSpan>& Out) const {
    AddSpans(Row, RowLeft(Row), From, To, Out);
  }

private:
  struct TShapeCache {
    std::size_t Start;
    std::size_t End;
    std::unique_ptr<TShapedRow> Shaped;
  };
  // Rows longer than this are drawn cluster by cluster rather than shaped
  // whole: a single row of megabytes is no paragraph anyone reads.
  static constexpr std::size_t MaxShapedRow = 8192;

  const TShapedRow* ShapedRow(std::size_t Row) const {
    if (FShaper == nullptr || !FRows.RowNeedsShaping(Row)) {
      return nullptr;
    }
    const std::size_t Start = FRows.RowStart(Row);
    const std::size_t End = FRows.RowEnd(Row);
    if (End - Start > MaxShapedRow) {
      return nullptr;
    }
    for (const TShapeCache& Known : FShapes) {
      if (Known.Start == Start && Known.End == End) {
        return Known.Shaped.get();
      }
    }
    if (FShapes.size() >= 64) {
      FShapes.erase(FShapes.begin());
    }
    FShapes.push_back({Start, End, FShaper->Shape(Chars().substr(Start, End - Start))});
    return FShapes.back().Shaped.get();
  }

  void AddSpans(std::size_t Row, double RowX, std::size_t From, std::size_t To,
                std::vector<TTextSpan>& Out) const {
    const std::size_t Start = FRows.RowStart(Row);
    const std::size_t End = FRows.RowEnd(Row);
    From = std::max(From, Start);
    To = std::min(To, End);
    if (From >= To) {
      return;
    }
    if (const TShapedRow* Shaped = ShapedRow(Row)) {
      const std::size_t Before = Out.size();
      Shaped->Spans(From - Start, To - Start, Out);
      for (std::size_t I = Before; I < Out.size(); ++I) {
        Out[I].Left += RowX;
        Out[I].Right += RowX;
      }
      return;
    }
    const double Base = FRows.X(Start);
    Out.push_back({RowX + FRows.X(From) - Base, RowX + FRows.X(To) - Base});
  }

  long long PageRows() const {
    return std::max(1LL, static_cast<long long>(FView.ClientHeight / FRowHeight));
  }

  bool Vertical(long long Rows, bool Extend) {
    if (FSingleLine) {
      return false;
    }
    const std::size_t Row = FRows.RowOf(FCaret);
    if (FGoalX < 0) {
      FGoalX = RowLeft(Row) + XInRow(Row, FCaret) + FScrollX;
    }
    const long long Last = static_cast<long long>(FRows.RowCount()) - 1;
    const auto Target = static_cast<std::size_t>(
        std::clamp<long long>(static_cast<long long>(Row) + Rows, 0, Last));
    const double Goal = FGoalX;
    MoveCaret(PosInRow(Target, Goal - FScrollX - RowLeft(Target)), Extend);
    FGoalX = Goal;
    if (Extend && HasSelection()) {
      FHost.EditorUserSelected();
    }
    return true;
  }

  void MoveCaret(std::size_t Pos, bool Extend) {
    DropComposition();
    FCaret = std::min(Pos, Size());
    if (!Extend) {
      FAnchor = FCaret;
    }
    FGoalX = -1;
    FHistory.EndTyping();
    EnsureCaretVisible();
    Changed();
  }

  // LaidOutRows: rows laid out for With, which then takes the place of the
  // whole text.
  void RawReplace(std::size_t From, std::size_t To, const TString& With,
                  TTextRows* LaidOutRows = nullptr) {
    FHost.EditorTextChanging(From, To);
    if (From == 0 && To == Size()) {
      // A paste into an empty or wholly selected area shares the text.
      FText = With;
    } else {
      Traits::Replace(FText, From, To - From, With);
    }
    TextReplaced();
    LayOutAgain(LaidOutRows);
    FHost.EditorTextChanged(From, To - From, Traits::View(With).size());
  }

  void Apply(std::size_t From, std::size_t To, const TString& With,
             TTextRows* LaidOutRows = nullptr) {
    RawReplace(From, To, With, LaidOutRows);
    FCaret = FAnchor = From + Traits::View(With).size();
    FGoalX = -1;
    EnsureCaretVisible();
    Changed();
  }

  void Changed() {
    FHost.EditorCaretMoved();
    FHost.EditorUpdate();
  }

  void ForgetShapes() { FShapes.clear(); }

  double WrapWidth() const { return WordWrap() ? std::max(1.0, FView.Width) : 0; }

  // Takes Next for good, with the rows laid out for it and its bytes when
  // they were made elsewhere; the caret and the selection's other end
  // follow the change.
  void TakeForGood(std::size_t From, std::size_t To, std::size_t Added, TString Next,
                   TTextRows* LaidOutRows, std::shared_ptr<const typename Traits::TBytes> Bytes) {
    auto Follow = [&](std::size_t Pos) {
      return Pos <= From ? Pos : Pos >= To ? Pos - (To - From) + Added : From + Added;
    };
    const std::size_t Caret = Follow(FCaret);
    const std::size_t Anchor = Follow(FAnchor);
    FHost.EditorTextChanging(From, To);
    FText = std::move(Next);
    TextReplaced();
    FTextBytes = std::move(Bytes);
    FCaret = Caret;
    FAnchor = Anchor;
    FComposeFrom = None;
    FHistory.Clear();
    LayOutAgain(LaidOutRows);
    FHost.EditorTextChanged(From, To - From, Added);
    Changed();
  }

  // The text changed: what was made from it is gone.
  void TextReplaced() {
    ++FVersion;
    FTextBytes.reset();
  }

  void Relayout() {
    ForgetShapes();
    ++FVersion;
    FRows.Layout(Chars(), !FSingleLine, WrapWidth());
    LaidOut();
  }

  // The text changed: lays it out, or takes the rows laid out for it
  // elsewhere.
  void LayOutAgain(TTextRows* LaidOutRows) {
    if (LaidOutRows == nullptr) {
      Relayout();
      return;
    }
    ForgetShapes();
    FRows.TakeLayout(std::move(*LaidOutRows), Chars());
    LaidOut();
  }

  void LaidOut() {
    // Marks of fallback fonts reach past the font's own ascent and
    // descent; rows grow to hold them.
    const double BaseDescent = FBaseRowHeight - FBaseAscent;
    FAscent = std::max(FBaseAscent, std::ceil(FRows.ShapedAscent()));
    FRowHeight =
        std::max(FBaseRowHeight, FAscent + std::max(BaseDescent, std::ceil(FRows.ShapedDescent())));
    ClampScroll();
    FHost.EditorScrolled();
  }

  void ClampScroll() {
    FScrollX = std::clamp(FScrollX, 0.0, FSingleLine ? std::max(0.0, FScrollX) : MaxScrollX());
    FScrollY = std::clamp(FScrollY, 0.0, MaxScrollY());
  }

  ITextEditorHost<TString>& FHost;
  TString FText;
  // Moves on with every change of the text or its layout.
  std::uint64_t FVersion = 0;
  std::shared_ptr<const typename Traits::TBytes> FTextBytes;
  TTextRows FRows;
  TEditHistory<TString> FHistory;
  const ITextShaper* FShaper = nullptr;
  mutable std::vector<TShapeCache> FShapes;
  TEditorView FView;
  bool FSingleLine = false;
  bool FWordWrap = true;
  bool FReadOnly = false;
  bool FWantReturns = true;
  TEditorAlign FAlign = TEditorAlign::Left;
  double FBaseRowHeight = 1;
  double FBaseAscent = 0;
  double FRowHeight = 1;
  double FAscent = 0;
  std::size_t FCaret = 0;
  std::size_t FAnchor = 0;
  // The x the caret keeps through Up and Down, in the scrolled text.
  double FGoalX = -1;
  double FScrollX = 0;
  double FScrollY = 0;
  bool FSelecting = false;
  bool FDragPending = false;
  std::size_t FComposeFrom = None;
  std::size_t FComposeTo = None;
};
