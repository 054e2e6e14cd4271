/*
 * Hosts the toolkit's text editor (FEditor) in its own child window, for both single-line edits
 * and multi-line memos. Window messages become editor calls, and the editor calls back through the
 * Editor* methods to repaint, move the caret and use the clipboard. Positions exchanged through
 * EDIT-style messages are outer positions, which count each line break as CR LF, while the editor
 * counts it as one LF; ToOuter and ToInner translate between the two. Text is measured and shaped
 * on FMeasureDc, which painting also draws into. A paste may be read asynchronously, with user
 * input held until the read ends.
 */
#include "toolkit/win32/Win32TextView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <imm.h>

#include "toolkit/TextBreaks.h"
#include "toolkit/TextCodec.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32ClipboardRead.h"
#include "toolkit/win32/Win32ClipboardText.h"
#include "toolkit/win32/Win32EditMenu.h"
#include "toolkit/win32/Win32Gdi.h"
#include "toolkit/win32/Win32InputHold.h"

namespace {

// Room between the client edge and the text, in layout pixels.
constexpr int AreaMargin = 2;
// The single-line edit's room on each side of the text, in layout pixels.
constexpr int EditMargin = 2;
// Rows scrolled per wheel notch (WHEEL_DELTA).
constexpr int WheelRows = 3;

bool Down(int Key) {
  // GetKeyState sets the high bit, and so gives a negative value, while the key is down.
  return GetKeyState(Key) < 0;
}

std::u16string_view AsChars(const wchar_t* Chars) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  // The cast relies on the two types having the same size; the view ends at the first null.
  return reinterpret_cast<const char16_t*>(Chars);
}

// Rounds a span's edges and the row's band to whole pixels for GDI.
RECT SpanRect(const TTextSpan& Span, double Top, double Height) {
  return {LONG(std::lround(Span.Left)), LONG(std::lround(Top)), LONG(std::lround(Span.Right)),
          LONG(std::lround(Top + Height))};
}

} // namespace

TWin32TextView::TWin32TextView(TCustomEdit& Edit)
    : TWin32Control(Edit), FEdit(Edit), FMemo(dynamic_cast<TCustomMemo*>(&Edit)) {
  // WS_EX_CLIENTEDGE gives the sunken border from the start; ApplyAppearance adds or removes it
  // according to BorderStyle.
  Attach(CreateChild(WindowClass(L"VelloranTextView", CS_DBLCLKS), 0, WS_EX_CLIENTEDGE));
  // The editor must know its mode and the font's metrics before the first view rectangle is
  // computed.
  FEditor.SetSingleLine(SingleLine());
  MeasureFont();
  UpdateView();
}

TWin32TextView::~TWin32TextView() {
  // Ending a pending paste read also releases its input hold, so held input does not stay stuck
  // after the view is gone.
  EndPasteRead();
  // The shaped rows go before the context they were shaped on.
  FEditor.SetShaper(nullptr);
  DeleteDC(FMeasureDc);
}

// Text for the neutral control ---------------------------------------------

std::string TWin32TextView::GetText() const {
  // A single-line edit's characters convert as one run; a memo's go through LinesToText, which
  // handles the line breaks.
  return SingleLine() ? CharsToText(FEditor.Chars()) : LinesToText(FEditor.Chars());
}

void TWin32TextView::SetText(const std::string& Text) {
  FEditor.SetText(SingleLine() ? TextToChars(Text) : TextToLines(Text));
}

std::string TWin32TextView::GetSelText() const {
  // Takes the selection's length from SelStart; an empty selection gives an empty string.
  const auto Chars =
      FEditor.Chars().substr(FEditor.SelStart(), FEditor.SelEnd() - FEditor.SelStart());
  return SingleLine() ? CharsToText(Chars) : LinesToText(Chars);
}

TSharedChars TWin32TextView::Normalized(const wchar_t* Chars) const {
  // A null pointer is taken as empty text before the editor normalises it.
  return FEditor.Normalized(Chars != nullptr ? std::u16string(AsChars(Chars)) : std::u16string());
}

// Adds one for each LF before Pos, because outside the view a line break takes two units. Pos is
// first clamped to the text's length. Example: in "ab\ncd", inner 4 (before d) has one LF before
// it, so it maps to outer 5.
std::size_t TWin32TextView::ToOuter(std::size_t Pos) const {
  const std::u16string_view Chars = FEditor.Chars();
  Pos = std::min(Pos, Chars.size());
  if (SingleLine()) {
    return Pos;
  }
  return Pos + std::size_t(std::count(Chars.begin(), Chars.begin() + std::ptrdiff_t(Pos), u'\n'));
}

// Adds up each character's outer width (2 for an LF) and stops at the first character that would
// carry the total past Pos, so an outer position between CR and LF maps to before the LF. Example:
// "ab\ncd" with Pos 3 counts a to 1 and b to 2; the LF would make 4, which is past 3, so the
// result is 2. Positions beyond the end give the text's length.
std::size_t TWin32TextView::ToInner(std::size_t Pos) const {
  const std::u16string_view Chars = FEditor.Chars();
  if (SingleLine()) {
    return std::min(Pos, Chars.size());
  }
  std::size_t Outer = 0;
  std::size_t I = 0;
  for (; I < Chars.size(); ++I) {
    const std::size_t Width = Chars[I] == u'\n' ? 2 : 1;
    if (Outer + Width > Pos) {
      break;
    }
    Outer += Width;
  }
  return I;
}

// Reserves the outer length and, in a memo, puts a CR before each LF, giving the text as
// WM_GETTEXT returns it.
std::wstring TWin32TextView::OuterText() const {
  const std::u16string_view Chars = FEditor.Chars();
  std::wstring Result;
  Result.reserve(ToOuter(Chars.size()));
  for (const char16_t C : Chars) {
    if (C == u'\n' && !SingleLine()) {
      Result += L'\r';
    }
    Result += wchar_t(C);
  }
  return Result;
}

// The editor's host ----------------------------------------------------------

void TWin32TextView::EditorUpdate() {
  // FALSE means no erase, since Paint fills every pixel and WM_ERASEBKGND is swallowed.
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TWin32TextView::EditorScrolled() {
  // The bars follow the editor's new scroll position before the repaint.
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TWin32TextView::EditorCaretMoved() {
  PlaceCaret();
  AccessibleCaretMoved(Handle());
}

void TWin32TextView::EditorTextChanged(std::size_t, std::size_t, std::size_t) {
  AccessibleTextChanged(Handle());
}

// Takes one of two paths. In a memo whose bytes the editor can give, the clipboard gets a promise;
// otherwise the text is written out at once.
void TWin32TextView::EditorCopy(std::size_t From, std::size_t To) {
  // When there is nothing to copy or OpenTheClipboard fails, the clipboard is left as it was.
  if (From >= To || !OpenTheClipboard(Handle())) {
    return;
  }
  // EmptyClipboard makes this window the clipboard owner. WM_RENDERFORMAT and the owner lookup in
  // EditorClipboardText depend on that.
  EmptyClipboard();
  // The whole text's bytes, when a put line made them: the clipboard gets
  // them when somebody reads it (delayed rendering), so a copy of megabytes
  // costs nothing now and nothing at all if nobody pastes it.
  if (auto Bytes = FEditor.BytesOf(From, To); Bytes && !SingleLine()) {
    // SetClipboardData with null data promises CF_UNICODETEXT. Windows later sends
    // WM_RENDERFORMAT, and RenderCopy supplies the characters from FRendering; only a memo takes
    // this path.
    FRendering = std::move(Bytes);
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
    return;
  }
  const auto Chars = FEditor.Chars().substr(From, To - From);
  // A text area's selection goes as its bytes read: a line break as CR LF,
  // the CR and LF symbols as those characters. Written straight into the
  // clipboard's block, so a result of megabytes is copied once.
  const bool Lines = !SingleLine();
  // In a memo, each LF counts one extra unit for its CR, and the block holds one more unit for the
  // null. Example: "a\nb" gives 3 + 1 = 4 units, plus the null, which is 10 bytes.
  const std::size_t Units =
      Chars.size() + (Lines ? std::size_t(std::count(Chars.begin(), Chars.end(), u'\n')) : 0);
  if (HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, (Units + 1) * sizeof(wchar_t))) {
    auto* Out = static_cast<char16_t*>(GlobalLock(Data));
    for (const char16_t C : Chars) {
      if (!Lines) {
        *Out++ = C;
      } else if (C == u'\n') {
        *Out++ = u'\r';
        *Out++ = u'\n';
      } else {
        *Out++ = C == SymbolForCR ? u'\r' : C == SymbolForLF ? u'\n' : C;
      }
    }
    *Out = u'\0';
    GlobalUnlock(Data);
    // If the clipboard refuses the block, the block is still ours and is freed; once it is
    // accepted, the system owns it.
    if (SetClipboardData(CF_UNICODETEXT, Data) == nullptr) {
      GlobalFree(Data);
    }
  }
  CloseClipboard();
}

// The characters of the bytes that a copy promised; the caller has the
// clipboard open.
void TWin32TextView::RenderCopy() {
  // Nothing is rendered when no promise is pending, for instance after WM_DESTROYCLIPBOARD has
  // reset it.
  if (FRendering) {
    PutClipboardBytes(*FRendering);
  }
}

// Returns text at once only when it can be read immediately. Otherwise it starts a side read,
// holds input and returns nullopt, and the callback completes the paste later.
std::optional<TSharedChars> TWin32TextView::EditorClipboardText() {
  // A copy of megabytes that a view of ours promised is still its bytes:
  // their characters are made on the side, as another owner's are read.
  std::shared_ptr<const std::string> OwnBytes;
  // When OwnedHere holds, a small text, or one from an owner that is not a text view, is read
  // straight away. Only a promise of at least LongPaste bytes from one of our views goes to the
  // side read, which uses those bytes directly.
  if (TWin32ClipboardRead::OwnedHere()) {
    // FromHandle maps the owner window back to its control; a window that is not a text view gives
    // null.
    const auto* Owner = dynamic_cast<const TWin32TextView*>(FromHandle(GetClipboardOwner()));
    if (Owner == nullptr || !Owner->FRendering || Owner->FRendering->size() < LongPaste) {
      std::optional<std::u16string> Chars = TWin32ClipboardRead::ReadNow(Handle());
      return Chars ? std::optional<TSharedChars>(std::move(*Chars)) : std::nullopt;
    }
    OwnBytes = Owner->FRendering;
  }
  // Any earlier read is dropped, releasing its hold, before the new read and its hold begin, so
  // holds stay matched with reads.
  EndPasteRead();
  // Runs when the read ends. A large text may be pasted in a further step on the side, and
  // EndPasteRead runs only when that step finishes, so input stays held throughout.
  auto Done = [this](std::optional<std::u16string> Chars) {
    // Nothing when the owner gave nothing: no paste at all.
    if (!Chars) {
      EndPasteRead();
      return;
    }
    // A text of megabytes is laid out on the side as well, the input after
    // it held still.
    FEditor.PasteNowOrAside(
        std::move(*Chars),
        [this](std::function<void()> Work, std::function<void()> Then) {
          // The side work takes the finished read's place in FPasteRead; the hold taken at the
          // start stays open until EndPasteRead.
          FPasteRead = TWin32ClipboardRead::Aside(std::move(Work), std::move(Then));
        },
        [this] { EndPasteRead(); });
  };
  // StartOwn converts our own promised bytes, and Start reads whatever another owner put on the
  // clipboard.
  FPasteRead = OwnBytes ? TWin32ClipboardRead::StartOwn(std::move(OwnBytes), std::move(Done))
                        : TWin32ClipboardRead::Start(std::move(Done));
  // Input is held from here until EndPasteRead, so keys typed after the paste land after its text.
  TWin32InputHold::Hold();
  // nullopt here means the paste is pending, not that the clipboard was empty.
  return std::nullopt;
}

void TWin32TextView::EndPasteRead() {
  // Releases only when a read is on record, which keeps Hold and Release paired and makes repeated
  // calls do nothing.
  if (FPasteRead) {
    FPasteRead.reset();
    TWin32InputHold::Release();
  }
}

void TWin32TextView::EditorContextMenu(double X, double Y) {
  // Client coordinates from the editor are rounded, then turned into screen coordinates for the
  // menu.
  POINT At{LONG(std::lround(X)), LONG(std::lround(Y))};
  ClientToScreen(Handle(), &At);
  ShowMenuAt(At);
}

void TWin32TextView::ShowMenuAt(POINT Screen) {
  // Every item is there, greyed where it cannot act, as EDIT's menu is.
  const auto Items =
      EditMenu(FEditor.MenuState(IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE), false);
  // Focus moves to the view before the menu opens.
  if (GetFocus() != Handle()) {
    ::SetFocus(Handle());
  }
  FEditor.Execute(ChooseFromEditMenu(Handle(), Items, Screen));
}

// Layout and geometry -------------------------------------------------------

void TWin32TextView::MeasureFont() {
  // Without a font from WM_SETFONT, the stock system font is measured.
  SelectObject(FMeasureDc, FFont != nullptr ? HGDIOBJ(FFont) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW Metrics{};
  GetTextMetricsW(FMeasureDc, &Metrics);
  FFontAscent = int(Metrics.tmAscent);
  // Character widths come from GetCharWidth32W on the measuring context, one character at a time,
  // whenever the editor asks.
  auto Width = [Dc = FMeasureDc](wchar_t C) {
    INT Advance = 0;
    GetCharWidth32W(Dc, C, C, &Advance);
    return double(Advance);
  };
  FEditor.SetFont([Width](char16_t C) { return Width(wchar_t(C)); },
                  std::max(1, int(Metrics.tmHeight)), Metrics.tmAscent);
  // Clusters that need shaping are measured again in the new font.
  FEditor.SetShaper(&FShaper);
}

RECT TWin32TextView::ClientArea() const {
  RECT Client{};
  GetClientRect(Handle(), &Client);
  return Client;
}

RECT TWin32TextView::TextRect() const {
  // In a memo, the text rectangle is the client area less the margin on the left and right, with
  // half the margin at the top. In an edit, it is one row tall and centred vertically. Both keep
  // at least one pixel of width.
  RECT Area = ClientArea();
  if (!SingleLine()) {
    InflateRect(&Area, -ToDevice(AreaMargin), 0);
    Area.top += ToDevice(AreaMargin) / 2;
    Area.right = std::max(Area.right, Area.left + 1);
    return Area;
  }
  const int RowHeight = int(FEditor.RowHeight());
  Area.left += ToDevice(EditMargin);
  Area.right = std::max(Area.left + 1, Area.right - int(ToDevice(EditMargin)));
  // A client shorter than a row puts the row at the top rather than above it. Example: a client 24
  // pixels high with 16-pixel rows places the row at top 4.
  Area.top = std::max(0, int((Area.bottom - RowHeight) / 2));
  Area.bottom = Area.top + RowHeight;
  return Area;
}

void TWin32TextView::UpdateView() {
  const RECT Client = ClientArea();
  const RECT Text = TextRect();
  // The editor gets the text rectangle's origin and size and the whole client size, each size at
  // least 1.
  FEditor.SetView({double(Text.left), double(Text.top),
                   double(std::max(1L, Text.right - Text.left)),
                   double(std::max(1L, Text.bottom - Text.top)), double(std::max(1L, Client.right)),
                   double(std::max(1L, Client.bottom))});
  UpdateScrollBars();
}

void TWin32TextView::UpdateScrollBars() {
  if (SingleLine()) {
    return;
  }
  const RECT Client = ClientArea();
  // Only the bars that ApplyAppearance put into the style are updated.
  const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  // The bar stays, disabled, while everything fits, as EDIT's does.
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (Style & WS_VSCROLL) {
    // nMax is the scroll extent plus one page, less one, so the highest position Windows allows
    // equals MaxScrollY. Example: MaxScrollY 300 with a client 200 high gives a range of 0 to 499,
    // a page of 200 and a last position of 300.
    Info.nMax = int(std::ceil(FEditor.MaxScrollY())) + int(Client.bottom) - 1;
    Info.nPage = UINT(std::max(0L, Client.bottom));
    Info.nPos = int(std::lround(FEditor.ScrollY()));
    SetScrollInfo(Handle(), SB_VERT, &Info, TRUE);
  }
  if (Style & WS_HSCROLL) {
    Info.nMax = int(std::ceil(FEditor.MaxScrollX())) + int(Client.right) - 1;
    Info.nPage = UINT(std::max(0L, Client.right));
    Info.nPos = int(std::lround(FEditor.ScrollX()));
    SetScrollInfo(Handle(), SB_HORZ, &Info, TRUE);
  }
}

void TWin32TextView::OnScroll(int Bar, WPARAM WParam) {
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), Bar, &Info);
  const int RowHeight = int(FEditor.RowHeight());
  // A line is one row vertically and 8 layout pixels sideways.
  const int Line = Bar == SB_VERT ? RowHeight : ToDevice(8);
  // A vertical page keeps one row of the old view in sight, and is at least 1 pixel.
  const int Page = std::max(1, int(Info.nPage) - (Bar == SB_VERT ? RowHeight : 0));
  int Pos = Info.nPos;
  switch (LOWORD(WParam)) {
  case SB_LINEUP:
    Pos -= Line;
    break;
  case SB_LINEDOWN:
    Pos += Line;
    break;
  case SB_PAGEUP:
    Pos -= Page;
    break;
  case SB_PAGEDOWN:
    Pos += Page;
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    // nTrackPos is the thumb's live position with its full 32 bits, unlike the 16-bit value in
    // WParam.
    Pos = Info.nTrackPos;
    break;
  case SB_TOP:
    Pos = 0;
    break;
  case SB_BOTTOM:
    // A position far past any extent, which stands for the bottom.
    Pos = INT_MAX / 2;
    break;
  default:
    // Other codes, such as SB_ENDSCROLL, change nothing.
    return;
  }
  if (Bar == SB_VERT) {
    FEditor.ScrollTo(FEditor.ScrollX(), Pos);
  } else {
    FEditor.ScrollTo(Pos, FEditor.ScrollY());
  }
}

POINT TWin32TextView::PointOf(std::size_t Pos) const {
  // The client point of a caret position: the row's left edge plus the offset within the row, at
  // the row's top.
  const std::size_t Row = FEditor.RowOf(Pos);
  return {LONG(std::lround(FEditor.RowLeft(Row) + FEditor.XInRow(Row, Pos))),
          LONG(std::lround(FEditor.RowTop(Row)))};
}

// Caret and input method ----------------------------------------------------

bool TWin32TextView::ShowsCaret() const {
  // A read-only view shows no caret, so its rows keep their pixels.
  return GetFocus() == Handle() && !FEditor.ReadOnly();
}

void TWin32TextView::PlaceCaret() {
  const bool Wanted = ShowsCaret();
  // There are three cases: create and show the caret when it is first needed, destroy it when it
  // is no longer wanted, or just move it.
  if (Wanted && !FCaretMade) {
    // The caret is one pixel wide and a row tall; a font change destroys it so that a new height
    // takes effect.
    CreateCaret(Handle(), nullptr, 1, int(FEditor.RowHeight()));
    FCaretMade = true;
    const POINT Caret = PointOf(FEditor.Caret());
    SetCaretPos(Caret.x, Caret.y);
    ShowCaret(Handle());
  } else if (!Wanted && FCaretMade) {
    DestroyCaret();
    FCaretMade = false;
  } else if (Wanted) {
    const POINT Caret = PointOf(FEditor.Caret());
    SetCaretPos(Caret.x, Caret.y);
  }
  // While a composition is open, the input method's window follows the caret.
  if (FComposing) {
    PlaceComposition();
  }
}

void TWin32TextView::PlaceComposition() const {
  // ImmGetContext is paired with ImmReleaseContext below; without a context there is nothing to
  // place.
  HIMC Context = ImmGetContext(Handle());
  if (Context == nullptr) {
    return;
  }
  // The input method's window opens at the caret, in the view's font.
  if (FFont != nullptr) {
    LOGFONTW Face{};
    GetObjectW(FFont, sizeof(Face), &Face);
    ImmSetCompositionFontW(Context, &Face);
  }
  COMPOSITIONFORM Form{};
  // CFS_POINT puts the composition window's top-left corner at the caret's point, in client
  // coordinates.
  Form.dwStyle = CFS_POINT;
  Form.ptCurrentPos = PointOf(FEditor.Caret());
  ImmSetCompositionWindow(Context, &Form);
  ImmReleaseContext(Handle(), Context);
}

// Keys and mouse ------------------------------------------------------------

bool TWin32TextView::HandleKey(WPARAM Key) {
  // Backspace and Enter come as characters, as EDIT takes them.
  if ((Key == VK_BACK && !Down(VK_CONTROL)) || Key == VK_RETURN || Key > 0xFF) {
    // Ctrl+Backspace still goes to the editor as a key, and codes above 0xFF do not fit a
    // ShortCut's byte.
    return false;
  }
  // Shift, Ctrl and Alt are read from GetKeyState. The editor says whether it used the key, and an
  // unused key goes on to the base.
  return FEditor.Key(ShortCut(std::uint8_t(Key), Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)));
}

void TWin32TextView::HandleChar(wchar_t Char) {
  // Backspace and carriage return arrive as WM_CHAR codes and become editor actions rather than
  // text.
  if (Char == L'\b') {
    FEditor.Act({TEditorAction::Backspace});
  } else if (Char == L'\r') {
    FEditor.Act({TEditorAction::NewLine});
  } else if (Char >= 0xD800 && Char < 0xDC00) {
    // A character beyond the first plane comes as two messages: it goes
    // in whole, with its second half.
    FHighSurrogate = char16_t(Char);
  } else if (Char >= 0xDC00 && Char < 0xE000 && FHighSurrogate != 0) {
    // Example: U+1F600 arrives as 0xD83D and then 0xDE00, and is typed as that pair.
    FEditor.Type(std::u16string{FHighSurrogate, char16_t(Char)});
    FHighSurrogate = 0;
  } else {
    // A low surrogate with no high half before it is typed on its own. A high half that is not
    // followed by a low one is dropped.
    FHighSurrogate = 0;
    FEditor.Type(std::u16string(1, char16_t(Char)));
  }
}

void TWin32TextView::Press(UINT Msg, LPARAM LParam, WPARAM Keys) {
  // A click gives the view the focus, as it does an EDIT.
  if (GetFocus() != Handle()) {
    ::SetFocus(Handle());
  }
  // Signed 16-bit casts, because coordinates can be negative while the mouse is captured.
  const double X = short(LOWORD(LParam));
  const double Y = short(HIWORD(LParam));
  // FClicks turns this press, its time and the double-click time into a click count.
  const int Clicks =
      FClicks.Press(X, Y, GetMessageTime(), GetDoubleClickTime(), Msg == WM_LBUTTONDBLCLK);
  // A shift-click keeps the selection's anchor so the selection extends.
  if (Clicks == 1 && (Keys & MK_SHIFT) == 0) {
    // A press in the selection starts a new one, as EDIT's does: no text
    // is dragged.
    FEditor.SetSelection(FEditor.Caret(), FEditor.Caret());
  }
  FEditor.MouseDown(X, Y, (Keys & MK_SHIFT) != 0, Clicks);
  if (Clicks == 2 && FEditor.HasSelection()) {
    // EDIT's double-click takes the blanks after the word too.
    const std::u16string_view Chars = FEditor.Chars();
    // Example: double-clicking foo in "foo  bar" selects "foo  ", up to the b.
    std::size_t End = FEditor.SelEnd();
    while (End < Chars.size() && (Chars[End] == u' ' || Chars[End] == u'\t')) {
      ++End;
    }
    FEditor.SetSelection(FEditor.SelStart(), End);
  }
  // Capture keeps a drag reporting to the view outside its window; WM_LBUTTONUP releases it.
  SetCapture(Handle());
}

LRESULT TWin32TextView::DialogCode(const MSG* Key) const {
  // Characters and arrow keys always stay with the view rather than going to dialog navigation.
  LRESULT Code = DLGC_WANTCHARS | DLGC_WANTARROWS;
  if (SingleLine()) {
    // Entering the box by Tab selects all of it; a text area keeps its
    // selection.
    return Code | DLGC_HASSETSEL;
  }
  // A memo keeps Enter only when WantReturns is set; otherwise the key is left to the dialog keys.
  if (Key != nullptr && Key->message == WM_KEYDOWN && Key->wParam == VK_RETURN &&
      FMemo->WantReturns()) {
    Code |= DLGC_WANTMESSAGE;
  }
  return Code;
}

// Painting ------------------------------------------------------------------

COLORREF TWin32TextView::Ink() const {
  // A disabled view draws its text in the system grey.
  return IsWindowEnabled(Handle()) ? ToColorRef(FEdit.Font()->Color())
                                   : GetSysColor(COLOR_GRAYTEXT);
}

// Draws into a bitmap the size of the client, selected into FMeasureDc, then copies only the dirty
// rectangle to the window. Each row the editor plans is drawn once in ink, then again in the
// highlight text colour clipped to each selection span, and composition spans get an underline.
void TWin32TextView::Paint() {
  PAINTSTRUCT Ps;
  HDC Target = BeginPaint(Handle(), &Ps);
  const RECT Client = ClientArea();
  const int Width = std::max(1L, Client.right);
  const int Height = std::max(1L, Client.bottom);
  // Drawn off the screen first, so a repaint does not flicker, in the
  // measuring context: the shaped rows draw where they were shaped.
  HDC Dc = FMeasureDc;
  // The bitmap is compatible with the window's context rather than the measuring one, so it has
  // the screen's colour format.
  HBITMAP Bitmap = CreateCompatibleBitmap(Target, Width, Height);
  HGDIOBJ OldBitmap = SelectObject(Dc, Bitmap);
  // SaveDC and RestoreDC undo the clip, text colour and background mode on the shared measuring
  // context; the bitmap is swapped back separately.
  const int Saved = SaveDC(Dc);
  TGdiObject<HBRUSH> Ground(CreateSolidBrush(ToColorRef(FEdit.Color())));
  FillRect(Dc, &Client, Ground.Get());
  SetBkMode(Dc, TRANSPARENT);
  if (SingleLine()) {
    const RECT Text = TextRect();
    IntersectClipRect(Dc, Text.left - ToDevice(EditMargin), 0, Text.right + ToDevice(EditMargin),
                      Height);
  }
  // The selection shows when the view has focus, always in an edit, and in an unfocused memo
  // unless HideSelection is set.
  const bool ShowSelection = GetFocus() == Handle() || SingleLine() || !FMemo->HideSelection();
  const RECT& Dirty = Ps.rcPaint;
  const double RowHeight = FEditor.RowHeight();
  const COLORREF Ink = this->Ink();
  const COLORREF SelectedInk = GetSysColor(COLOR_HIGHLIGHTTEXT);
  std::vector<TEditorPaintRow> Plan;
  // The editor makes the row plan for the dirty rectangle, with selection spans only when
  // ShowSelection is true.
  FEditor.PaintPlan(Dirty.left, Dirty.top, Dirty.right, Dirty.bottom, ShowSelection, Plan);
  const std::u16string_view Chars = FEditor.Chars();
  std::wstring Shown;
  std::vector<INT> Advances;
  struct TCluster {
    int X;
    std::unique_ptr<TWin32ShapedRow> Row;
  };
  std::vector<TCluster> Clusters;
  for (const TEditorPaintRow& Row : Plan) {
    // The baseline minus the ascent gives the top that ExtTextOutW and the shaped rows draw from.
    const int Top = int(std::lround(Row.Baseline)) - FFontAscent;
    const auto* Shaped = static_cast<const TWin32ShapedRow*>(Row.Shaped);
    Shown.clear();
    Advances.clear();
    // A row too long to shape whole: characters below the combining marks
    // with the advances the editor laid them out with (control characters
    // as blanks), and each cluster that needs shaping shaped on its own.
    Clusters.clear();
    // A character that needs shaping, or one followed by such a character, takes its whole
    // grapheme as a cluster. The cluster's summed advance goes to its first unit and zeros to the
    // rest, Shown gets blanks for its units, and the shaped cluster is drawn at X. Example: an e
    // and a combining mark with advances 7 and 0 give two blanks, advances of 7 and 0, and one
    // cluster at X.
    if (Shaped == nullptr) {
      int X = 0;
      for (std::size_t I = Row.First; I < Row.Last;) {
        const char16_t C = Chars[I];
        const bool Next = I + 1 < Row.Last && NeedsShaping(Chars[I + 1]);
        const std::size_t End = NeedsShaping(C) || Next ? NextGrapheme(Chars, I) : I + 1;
        double Width = 0;
        for (std::size_t J = I; J < End; ++J) {
          Width += FEditor.UnitAdvance(J);
        }
        const INT Advance = INT(std::lround(Width));
        if (End - I > 1 || NeedsShaping(C)) {
          Clusters.push_back({X, FShaper.ShapeRow(Chars.substr(I, End - I))});
          Shown.append(End - I, L' ');
          Advances.push_back(Advance);
          Advances.resize(Advances.size() + (End - I - 1), 0);
        } else {
          // Control characters below 0x20 print as blanks.
          Shown += C < 0x20 ? L' ' : wchar_t(C);
          Advances.push_back(Advance);
        }
        X += Advance;
        I = End;
      }
    }
    const int Left = int(std::lround(Row.Left));
    // The row once in its own ink, then the selection's stretches over the
    // very same glyphs in the selection's ink.
    auto Draw = [&](const RECT& Clip, COLORREF Colour) {
      if (Shaped != nullptr) {
        Shaped->Draw(Left, Top, Clip, Colour);
        return;
      }
      // The clip and text colour are saved and restored around each pass, so a selection's clip
      // does not linger into the next one.
      const int Inner = SaveDC(Dc);
      IntersectClipRect(Dc, Clip.left, Clip.top, Clip.right, Clip.bottom);
      SetTextColor(Dc, Colour);
      // Passing Advances fixes each unit at the editor's layout position, so carets and selection
      // spans agree with what is drawn.
      ExtTextOutW(Dc, Left, Top, 0, nullptr, Shown.data(), UINT(Shown.size()), Advances.data());
      RestoreDC(Dc, Inner);
      for (const TCluster& Cluster : Clusters) {
        Cluster.Row->Draw(Left + Cluster.X, Top, Clip, Colour);
      }
    };
    // The pass is clipped to the row's band across the dirty width.
    const RECT Whole{Dirty.left, LONG(std::lround(Row.Top)), Dirty.right,
                     LONG(std::lround(Row.Top + RowHeight))};
    Draw(Whole, Ink);
    for (const TTextSpan& Span : Row.Selection) {
      const RECT Band = SpanRect(Span, Row.Top, RowHeight);
      // Brushes from GetSysColorBrush belong to the system and are not deleted.
      FillRect(Dc, &Band, GetSysColorBrush(COLOR_HIGHLIGHT));
      Draw(Band, SelectedInk);
    }
    for (const TTextSpan& Span : Row.Composition) {
      // An input method's text in composition is underlined.
      const RECT Under = SpanRect(Span, Row.Top + RowHeight - 1, 1);
      TGdiObject<HBRUSH> Pen(CreateSolidBrush(Ink));
      FillRect(Dc, &Under, Pen.Get());
    }
  }
  // Only the dirty part of the bitmap reaches the window.
  BitBlt(Target, Dirty.left, Dirty.top, Dirty.right - Dirty.left, Dirty.bottom - Dirty.top, Dc,
         Dirty.left, Dirty.top, SRCCOPY);
  RestoreDC(Dc, Saved);
  SelectObject(Dc, OldBitmap);
  // The bitmap is deleted only after it has been selected out.
  DeleteObject(Bitmap);
  EndPaint(Handle(), &Ps);
}

// Appearance ----------------------------------------------------------------

void TWin32TextView::ApplyAppearance() {
  // Reapplies every neutral setting: read-only, the memo's options and scroll bars, the border,
  // and then the font.
  FEditor.SetReadOnly(FEdit.ReadOnly());
  LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  LONG_PTR Wanted = Style;
  if (FMemo != nullptr) {
    FEditor.SetWantReturns(FMemo->WantReturns());
    FEditor.SetWordWrap(FMemo->WordWrap());
    FEditor.SetAlign(FMemo->Alignment() == taCenter         ? TEditorAlign::Center
                     : FMemo->Alignment() == taRightJustify ? TEditorAlign::Right
                                                            : TEditorAlign::Left);
    const TScrollStyle Bars = FMemo->ScrollBars();
    const bool Vert = Bars == ssVertical || Bars == ssBoth;
    const bool Horz = Bars == ssHorizontal || Bars == ssBoth;
    // Both bar bits are rebuilt from ScrollBars, so setting it to none clears them.
    Wanted = (Wanted & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL)) | (Vert ? WS_VSCROLL : 0) |
             (Horz ? WS_HSCROLL : 0);
  }
  const LONG_PTR ExStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  const LONG_PTR WantedEx = FEdit.BorderStyle() == bsSingle
                                ? (ExStyle | WS_EX_CLIENTEDGE)
                                : (ExStyle & ~LONG_PTR(WS_EX_CLIENTEDGE));
  // Styles are written only when they really change. SWP_FRAMECHANGED makes Windows recompute the
  // non-client area for the new border and bars.
  if (Wanted != Style || WantedEx != ExStyle) {
    SetWindowLongPtrW(Handle(), GWL_STYLE, Wanted);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, WantedEx);
    if (FMemo != nullptr) {
      // ShowScrollBar shows or hides the bars to match the new style bits.
      ShowScrollBar(Handle(), SB_VERT, (Wanted & WS_VSCROLL) != 0);
      ShowScrollBar(Handle(), SB_HORZ, (Wanted & WS_HSCROLL) != 0);
    }
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // Measures the font and lays the text out again (WM_SETFONT).
  ApplyFont();
  // A new font or width may move the caret's row, so the caret is scrolled into sight and placed
  // again.
  FEditor.EnsureCaretVisible();
  PlaceCaret();
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Messages ------------------------------------------------------------------

LRESULT TWin32TextView::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
  case WM_RENDERFORMAT:
    // Windows asks for the promised text while it holds the clipboard open, so RenderCopy only
    // sets the data.
    if (WParam == CF_UNICODETEXT) {
      RenderCopy();
    }
    return 0;
  case WM_RENDERALLFORMATS:
    // Going away while the clipboard still waits for our text.
    if (OpenClipboard(Handle())) {
      // Another program may have taken the clipboard in the meantime; only a promise this view
      // still owns is rendered.
      if (GetClipboardOwner() == Handle()) {
        RenderCopy();
      }
      CloseClipboard();
    }
    return 0;
  case WM_DESTROYCLIPBOARD:
    // Once the clipboard is emptied, the promised bytes are no longer needed.
    FRendering.reset();
    return 0;
  case WM_PAINT:
    Paint();
    return 0;
  case WM_ERASEBKGND:
    return 1;
  case WM_SIZE:
    // A new size changes the text rectangle, the wrapping, the bars and the caret's point.
    UpdateView();
    PlaceCaret();
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_SETFONT:
    // The view only measures and reports this font; under WM_SETFONT's rules, the sender keeps
    // ownership of it.
    FFont = reinterpret_cast<HFONT>(WParam);
    MeasureFont();
    UpdateView();
    if (FCaretMade) {
      // A caret of the new row height.
      DestroyCaret();
      FCaretMade = false;
    }
    PlaceCaret();
    // LParam is WM_SETFONT's redraw flag.
    if (LParam != 0) {
      InvalidateRect(Handle(), nullptr, FALSE);
    }
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(FFont);
  case WM_SETFOCUS:
    PlaceCaret();
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_KILLFOCUS:
    // A drag in progress ends when focus leaves and the caret goes with it; the repaint may then
    // hide the selection.
    FEditor.CancelMouse();
    if (FCaretMade) {
      DestroyCaret();
      FCaretMade = false;
    }
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_GETDLGCODE:
    // LParam is the key message being asked about, or null.
    return DialogCode(reinterpret_cast<const MSG*>(LParam));
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    // Keys the editor did not use go on to the base below.
    if (HandleKey(WParam)) {
      return 0;
    }
    break;
  case WM_KEYUP:
  case WM_SYSKEYUP:
    // The menu key opened the menu at its press already.
    if (WParam == VK_APPS || (WParam == VK_F10 && Down(VK_SHIFT))) {
      return 0;
    }
    break;
  case WM_CHAR:
    // WM_CHAR carries one UTF-16 unit; HandleChar pairs the surrogate halves.
    HandleChar(wchar_t(WParam));
    return 0;
  case WM_CONTEXTMENU:
    // A keyboard request (LParam -1) carries no point, so the editor acts on it; a mouse request
    // opens the menu at the given screen point.
    if (LParam == -1) {
      FEditor.Act({TEditorAction::ContextMenu});
    } else {
      ShowMenuAt({short(LOWORD(LParam)), short(HIWORD(LParam))});
    }
    return 0;
  case WM_IME_STARTCOMPOSITION:
    // The message still goes on to the base after the flag is set.
    FComposing = true;
    PlaceComposition();
    break;
  case WM_IME_ENDCOMPOSITION:
    FComposing = false;
    break;
  case WM_IME_COMPOSITION:
    // The finished text is taken here. When a new composition arrives with it (GCS_COMPSTR), the
    // message continues to the base.
    if (LParam & GCS_RESULTSTR) {
      // The result goes in as typed text, in one step.
      if (HIMC Context = ImmGetContext(Handle())) {
        // The first call gives the result's size in bytes; dividing by the unit size gives the
        // UTF-16 count.
        const LONG Bytes = ImmGetCompositionStringW(Context, GCS_RESULTSTR, nullptr, 0);
        std::u16string Result(std::size_t(std::max(0L, Bytes)) / sizeof(wchar_t), u'\0');
        if (!Result.empty()) {
          ImmGetCompositionStringW(Context, GCS_RESULTSTR, Result.data(), DWORD(Bytes));
        }
        ImmReleaseContext(Handle(), Context);
        FEditor.Type(std::move(Result));
        if (!(LParam & GCS_COMPSTR)) {
          // Returning here keeps default handling from sending the same text again as WM_IME_CHAR
          // messages.
          return 0;
        }
      }
    }
    break;
  case WM_IME_CHAR:
    // Characters that an input method sends one at a time are typed like WM_CHAR.
    HandleChar(wchar_t(WParam));
    return 0;
  case WM_SETCURSOR:
    // The I-beam, unless the control asks for another or a request works
    // (the base's).
    if (LOWORD(LParam) == HTCLIENT && Control().Cursor() != crHandPoint && !ShowsBusyCursor()) {
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM)));
      return TRUE;
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    Press(Msg, LParam, WParam);
    break;
  case WM_MOUSEMOVE:
    // Only a move with the left button down extends the selection.
    if (WParam & MK_LBUTTON) {
      FEditor.MouseMove(short(LOWORD(LParam)), short(HIWORD(LParam)));
    }
    break;
  case WM_LBUTTONUP:
    // Capture is released after the editor has finished the drag.
    FEditor.MouseUp(short(LOWORD(LParam)), short(HIWORD(LParam)));
    if (GetCapture() == Handle()) {
      ReleaseCapture();
    }
    break;
  case WM_CAPTURECHANGED:
    // Losing capture in any other way, for instance to another window, ends the drag.
    FEditor.CancelMouse();
    break;
  case WM_MOUSEWHEEL:
    if (!SingleLine()) {
      // Each notch (WHEEL_DELTA) scrolls WheelRows rows, and a positive delta scrolls up. Example:
      // a delta of 120 with 16-pixel rows moves 48 pixels up.
      const int Delta = GET_WHEEL_DELTA_WPARAM(WParam);
      FEditor.ScrollTo(FEditor.ScrollX(),
                       FEditor.ScrollY() - Delta * WheelRows * FEditor.RowHeight() / WHEEL_DELTA);
    }
    return 0;
  case WM_VSCROLL:
    OnScroll(SB_VERT, WParam);
    return 0;
  case WM_HSCROLL:
    OnScroll(SB_HORZ, WParam);
    return 0;
  case WM_GETTEXTLENGTH:
    // The length in outer units, with each LF counted as CR LF, not including the null.
    return LRESULT(ToOuter(FEditor.Size()));
  case WM_GETTEXT: {
    if (WParam == 0 || LParam == 0) {
      return 0;
    }
    const std::wstring Chars = OuterText();
    // Copies at most WParam - 1 units and always adds the terminating null; the result is the
    // number of units copied.
    const std::size_t Count = std::min(Chars.size(), std::size_t(WParam) - 1);
    auto* Out = reinterpret_cast<wchar_t*>(LParam);
    std::copy_n(Chars.data(), Count, Out);
    Out[Count] = L'\0';
    return LRESULT(Count);
  }
  case WM_SETTEXT:
    // Replaces the whole text and returns TRUE, as EDIT does.
    FEditor.SetText(Normalized(reinterpret_cast<const wchar_t*>(LParam)));
    return TRUE;
  case EM_GETSEL: {
    // The positions are outer ones. The return value caps each at 0xFFFF, and the full values go
    // through the pointers, either of which may be null.
    const auto Start = DWORD(ToOuter(FEditor.SelStart()));
    const auto End = DWORD(ToOuter(FEditor.SelEnd()));
    if (WParam != 0) {
      *reinterpret_cast<DWORD*>(WParam) = Start;
    }
    if (LParam != 0) {
      *reinterpret_cast<DWORD*>(LParam) = End;
    }
    return MAKELRESULT(std::min<DWORD>(Start, 0xFFFF), std::min<DWORD>(End, 0xFFFF));
  }
  case EM_SETSEL: {
    const double X = FEditor.ScrollX();
    const double Y = FEditor.ScrollY();
    const auto Start = long(WParam);
    const auto End = long(LParam);
    // A negative start collapses the selection at the caret, and a negative end selects to the end
    // of the text. Example: EM_SETSEL with 0 and -1 selects everything.
    if (Start < 0) {
      FEditor.SetSelection(FEditor.Caret(), FEditor.Caret());
    } else if (End < 0) {
      FEditor.SetSelection(ToInner(std::size_t(Start)), FEditor.Size());
    } else {
      FEditor.SetSelection(ToInner(std::size_t(Start)), ToInner(std::size_t(End)));
    }
    if (!SingleLine()) {
      // EDIT's text area scrolls to the caret only when asked
      // (EM_SCROLLCARET).
      FEditor.ScrollTo(X, Y);
    }
    return 0;
  }
  case EM_REPLACESEL: {
    // EM_REPLACESEL works on a read-only view too, so read-only is lifted for this one edit and
    // then restored.
    const bool WasReadOnly = FEditor.ReadOnly();
    FEditor.SetReadOnly(false);
    FEditor.Edit(FEditor.SelStart(), FEditor.SelEnd(),
                 Normalized(reinterpret_cast<const wchar_t*>(LParam)));
    FEditor.SetReadOnly(WasReadOnly);
    // When WParam is FALSE, the whole undo history is cleared.
    if (WParam == FALSE) {
      FEditor.ClearUndo();
    }
    return 0;
  }
  case EM_SCROLLCARET:
    FEditor.EnsureCaretVisible();
    return TRUE;
  case EM_SETREADONLY:
    FEditor.SetReadOnly(WParam != 0);
    PlaceCaret();
    InvalidateRect(Handle(), nullptr, FALSE);
    return TRUE;
  case EM_POSFROMCHAR: {
    const POINT At = PointOf(ToInner(std::size_t(WParam)));
    // Client coordinates, packed as two signed 16-bit halves.
    return MAKELRESULT(WORD(short(At.x)), WORD(short(At.y)));
  }
  case EM_CHARFROMPOS: {
    // The low word is the outer position and the high word is the row, each capped at 0xFFFF.
    const std::size_t Pos = FEditor.PosAtPoint(short(LOWORD(LParam)), short(HIWORD(LParam)));
    return MAKELRESULT(WORD(std::min<std::size_t>(ToOuter(Pos), 0xFFFF)),
                       WORD(std::min<std::size_t>(FEditor.RowOf(Pos), 0xFFFF)));
  }
  // Lines here are rows as wrapped on the screen, as EDIT counts them.
  case EM_GETLINECOUNT:
    return LRESULT(FEditor.RowCount());
  case EM_LINEFROMCHAR:
    // A negative WParam means the row of the selection's start.
    return LRESULT(
        FEditor.RowOf(long(WParam) < 0 ? FEditor.SelStart() : ToInner(std::size_t(WParam))));
  case EM_LINEINDEX: {
    // A negative WParam means the caret's row; a row past the last one gives -1.
    const std::size_t Row = long(WParam) < 0 ? FEditor.RowOf(FEditor.Caret()) : std::size_t(WParam);
    return Row < FEditor.RowCount() ? LRESULT(ToOuter(FEditor.RowStart(Row))) : -1;
  }
  case EM_CANUNDO:
    return FEditor.CanUndo();
  case EM_UNDO:
  case WM_UNDO:
    FEditor.Undo();
    return TRUE;
  case EM_EMPTYUNDOBUFFER:
    FEditor.ClearUndo();
    return 0;
  case EM_SETLIMITTEXT:
    // No limit to set: the text takes any length.
    return 0;
  case WM_COPY:
    // Clipboard messages go through the editor's commands, as the menu's choices do.
    FEditor.Execute(TEditCommand::Copy);
    return 0;
  case WM_CUT:
    FEditor.Execute(TEditCommand::Cut);
    return 0;
  case WM_PASTE:
    FEditor.Execute(TEditCommand::Paste);
    return 0;
  case WM_CLEAR:
    FEditor.Execute(TEditCommand::Delete);
    return 0;
  default:
    break;
  }
  const LRESULT Result = TWin32Control::Message(Msg, WParam, LParam);
  // After the view: a handler then sees the caret and selection that the
  // press made.
  ForwardMouse(Msg, WParam, LParam);
  return Result;
}
