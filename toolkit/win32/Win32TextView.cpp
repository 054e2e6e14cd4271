#include "toolkit/win32/Win32TextView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "toolkit/TextCodec.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32Gdi.h"

namespace {

// Room between the client edge and the text, in layout pixels.
constexpr int AreaMargin = 2;
constexpr int EditMargin = 2;
// A tab takes the room of this many blanks.
constexpr int TabBlanks = 8;
constexpr int WheelRows = 3;

bool IsBlank(char16_t C) {
  return C == u' ' || C == u'\t' || C == u'\n';
}

bool IsHighSurrogate(char16_t C) {
  return C >= 0xD800 && C < 0xDC00;
}

bool IsLowSurrogate(char16_t C) {
  return C >= 0xDC00 && C < 0xE000;
}

bool Down(int Key) {
  return GetKeyState(Key) < 0;
}

std::u16string_view AsChars(const wchar_t* Chars) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return reinterpret_cast<const char16_t*>(Chars);
}

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard(HWND Owner) {
  for (int Try = 0; Try < 10; ++Try) {
    if (OpenClipboard(Owner)) {
      return true;
    }
    Sleep(10);
  }
  return false;
}

} // namespace

TWin32TextView::TWin32TextView(TCustomEdit& Edit)
    : TWin32Control(Edit), FEdit(Edit), FMemo(dynamic_cast<TCustomMemo*>(&Edit)) {
  Attach(CreateChild(WindowClass(L"VelloranTextView", CS_DBLCLKS), 0, WS_EX_CLIENTEDGE));
  FMeasureDc = CreateCompatibleDC(nullptr);
  MeasureFont();
  Relayout();
}

TWin32TextView::~TWin32TextView() {
  DeleteDC(FMeasureDc);
}

// Text for the neutral control ---------------------------------------------

std::string TWin32TextView::GetText() const {
  return SingleLine() ? CharsToText(FText) : LinesToText(FText);
}

void TWin32TextView::SetText(const std::string& Text) {
  SetChars(SingleLine() ? TextToChars(Text) : TextToLines(Text));
}

void TWin32TextView::SelectAll() {
  FAnchor = 0;
  FCaret = FText.size();
  if (SingleLine()) {
    EnsureCaretVisible();
  }
  Refresh();
}

std::string TWin32TextView::GetSelText() const {
  const std::size_t From = std::min(FCaret, FAnchor);
  const auto Chars = std::u16string_view(FText).substr(From, std::max(FCaret, FAnchor) - From);
  return SingleLine() ? CharsToText(Chars) : LinesToText(Chars);
}

void TWin32TextView::ReplaceLine(int Index, std::string_view Text) {
  std::size_t Start = 0;
  for (int I = 0; I < Index; ++I) {
    const std::size_t Break = FText.find(u'\n', Start);
    if (Break == std::u16string::npos) {
      return;
    }
    Start = Break + 1;
  }
  const std::size_t End = std::min(FText.find(u'\n', Start), FText.size());
  // The new text is made in place: a result of megabytes is copied once.
  std::u16string Next(Start + Text.size() + (FText.size() - End), u'\0');
  std::copy_n(FText.data(), Start, Next.data());
  const std::size_t Added = TextToLines(Text, Next.data() + Start);
  std::copy(FText.begin() + std::ptrdiff_t(End), FText.end(),
            Next.begin() + std::ptrdiff_t(Start + Added));
  Next.resize(Next.size() - (Text.size() - Added));
  ReplaceForGood(Start, End, Added, std::move(Next));
}

void TWin32TextView::SetChars(std::u16string Chars) {
  FText = std::move(Chars);
  AccessibleTextChanged(Handle());
  FHistory.Clear();
  FCaret = FAnchor = SingleLine() ? FText.size() : 0;
  FGoalX = -1;
  FScrollX = FScrollY = 0;
  Relayout();
  EnsureCaretVisible();
  Refresh();
}

std::u16string TWin32TextView::Normalized(std::u16string_view Chars) const {
  std::u16string Result;
  Result.reserve(Chars.size());
  for (std::size_t I = 0; I < Chars.size(); ++I) {
    const char16_t C = Chars[I];
    if (!SingleLine() && C == u'\r') {
      Result += u'\n';
      if (I + 1 < Chars.size() && Chars[I + 1] == u'\n') {
        ++I;
      }
    } else {
      Result += C;
    }
  }
  return Result;
}

std::size_t TWin32TextView::ToOuter(std::size_t Pos) const {
  Pos = std::min(Pos, FText.size());
  if (SingleLine()) {
    return Pos;
  }
  const auto Begin = FText.begin();
  return Pos + std::size_t(std::count(Begin, Begin + std::ptrdiff_t(Pos), u'\n'));
}

std::size_t TWin32TextView::ToInner(std::size_t Pos) const {
  if (SingleLine()) {
    return std::min(Pos, FText.size());
  }
  std::size_t Outer = 0;
  std::size_t I = 0;
  for (; I < FText.size(); ++I) {
    const std::size_t Width = FText[I] == u'\n' ? 2 : 1;
    if (Outer + Width > Pos) {
      break;
    }
    Outer += Width;
  }
  return I;
}

std::wstring TWin32TextView::OuterText() const {
  std::wstring Result;
  if (SingleLine()) {
    Result.assign(FText.begin(), FText.end());
    return Result;
  }
  Result.reserve(ToOuter(FText.size()));
  for (const char16_t C : FText) {
    if (C == u'\n') {
      Result += L'\r';
    }
    Result += wchar_t(C);
  }
  return Result;
}

// Editing -------------------------------------------------------------------

void TWin32TextView::SetSelection(std::size_t Anchor, std::size_t Caret) {
  FAnchor = std::min(Anchor, FText.size());
  FCaret = std::min(Caret, FText.size());
  FGoalX = -1;
  FHistory.EndTyping();
  if (SingleLine()) {
    EnsureCaretVisible();
  }
  Refresh();
}

void TWin32TextView::Apply(std::size_t From, std::size_t To, std::u16string_view Chars) {
  FText.replace(From, To - From, Chars);
  AccessibleTextChanged(Handle());
  FCaret = FAnchor = From + Chars.size();
  FGoalX = -1;
  Relayout();
  EnsureCaretVisible();
  Refresh();
}

void TWin32TextView::Edit(std::size_t From, std::size_t To, std::u16string_view Chars,
                          bool Typing) {
  if (FReadOnly || (From == To && Chars.empty())) {
    return;
  }
  FHistory.Record(From, FText.substr(From, To - From), std::u16string(Chars), Typing);
  Apply(From, To, Chars);
}

void TWin32TextView::ReplaceForGood(std::size_t From, std::size_t To, std::size_t Added,
                                    std::u16string Next) {
  auto Follow = [&](std::size_t Pos) {
    return Pos <= From ? Pos : Pos >= To ? Pos - (To - From) + Added : From + Added;
  };
  const std::size_t Caret = Follow(FCaret);
  const std::size_t Anchor = Follow(FAnchor);
  FText = std::move(Next);
  AccessibleTextChanged(Handle());
  FCaret = Caret;
  FAnchor = Anchor;
  FHistory.Clear();
  Relayout();
  Refresh();
}

void TWin32TextView::Undo() {
  if (!FReadOnly) {
    FHistory.Undo([this](std::size_t From, std::size_t To, const std::u16string& Chars) {
      Apply(From, To, Chars);
    });
  }
}

void TWin32TextView::Redo() {
  if (!FReadOnly) {
    FHistory.Redo([this](std::size_t From, std::size_t To, const std::u16string& Chars) {
      Apply(From, To, Chars);
    });
  }
}

void TWin32TextView::Copy() const {
  if (FCaret == FAnchor || !OpenTheClipboard(Handle())) {
    return;
  }
  const std::size_t From = std::min(FCaret, FAnchor);
  const auto Chars = std::u16string_view(FText).substr(From, std::max(FCaret, FAnchor) - From);
  // A text area's selection goes as its bytes read: a line break as CR LF,
  // the CR and LF symbols as those characters. Written straight into the
  // clipboard's block, so a result of megabytes is copied once.
  const bool Lines = !SingleLine();
  const std::size_t Units =
      Chars.size() + (Lines ? std::size_t(std::count(Chars.begin(), Chars.end(), u'\n')) : 0);
  EmptyClipboard();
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
    if (SetClipboardData(CF_UNICODETEXT, Data) == nullptr) {
      GlobalFree(Data);
    }
  }
  CloseClipboard();
}

void TWin32TextView::Cut() {
  if (FCaret != FAnchor && !FReadOnly) {
    Copy();
    Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), {});
  }
}

void TWin32TextView::Paste() {
  if (FReadOnly || !OpenTheClipboard(Handle())) {
    return;
  }
  std::u16string Chars;
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* Locked = static_cast<const wchar_t*>(GlobalLock(Data))) {
      Chars = Normalized(AsChars(Locked));
      GlobalUnlock(Data);
    }
  }
  CloseClipboard();
  Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), Chars);
}

std::size_t TWin32TextView::WordStart(std::size_t Pos) const {
  while (Pos > 0 && IsBlank(FText[Pos - 1])) {
    --Pos;
  }
  while (Pos > 0 && !IsBlank(FText[Pos - 1])) {
    --Pos;
  }
  return Pos;
}

std::size_t TWin32TextView::WordEnd(std::size_t Pos) const {
  while (Pos < FText.size() && !IsBlank(FText[Pos])) {
    ++Pos;
  }
  while (Pos < FText.size() && IsBlank(FText[Pos]) && FText[Pos] != u'\n') {
    ++Pos;
  }
  return Pos;
}

// Layout and geometry -------------------------------------------------------

void TWin32TextView::MeasureFont() {
  SelectObject(FMeasureDc, FFont != nullptr ? HGDIOBJ(FFont) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW Metrics{};
  GetTextMetricsW(FMeasureDc, &Metrics);
  FRowHeight = std::max(1, int(Metrics.tmHeight));
  auto Width = [Dc = FMeasureDc](wchar_t C) {
    INT Advance = 0;
    GetCharWidth32W(Dc, C, C, &Advance);
    return double(Advance);
  };
  const double Blank = Width(L' ');
  const double Replacement = Width(0xFFFD);
  FRows.SetMeasure([Width, Blank, Replacement](char16_t C) -> double {
    if (C == u'\t') {
      return Blank * TabBlanks;
    }
    if (C < 0x20) {
      return Blank;
    }
    if (IsHighSurrogate(C)) {
      return Replacement;
    }
    if (IsLowSurrogate(C)) {
      return 0;
    }
    return Width(wchar_t(C));
  });
}

RECT TWin32TextView::ClientArea() const {
  RECT Client{};
  GetClientRect(Handle(), &Client);
  return Client;
}

RECT TWin32TextView::TextRect() const {
  RECT Area = ClientArea();
  if (!SingleLine()) {
    InflateRect(&Area, -ToDevice(AreaMargin), 0);
    Area.top += ToDevice(AreaMargin) / 2;
    Area.right = std::max(Area.right, Area.left + 1);
    return Area;
  }
  Area.left += ToDevice(EditMargin);
  Area.right = std::max(Area.left + 1, Area.right - int(ToDevice(EditMargin)));
  Area.top = std::max(0, int((Area.bottom - FRowHeight) / 2));
  Area.bottom = Area.top + FRowHeight;
  return Area;
}

void TWin32TextView::Relayout() {
  const RECT Text = TextRect();
  const double Wrap = WordWrap() ? double(Text.right - Text.left) : 0;
  FRows.Layout(FText, !SingleLine(), Wrap);
  UpdateScrollBars();
}

void TWin32TextView::UpdateScrollBars() {
  if (SingleLine()) {
    return;
  }
  const RECT Client = ClientArea();
  const RECT Text = TextRect();
  const int Margin = Text.top - Client.top;
  const long long Height = (long long)(FRows.RowCount()) * FRowHeight + 2LL * Margin;
  const int MaxY = int(std::max<long long>(0, Height - Client.bottom));
  const int Width =
      WordWrap() ? 0 : int(std::ceil(FRows.WidestRow())) + 2 * (Text.left - Client.left);
  const int MaxX = std::max(0, Width - int(Client.right));
  FScrollY = std::clamp(FScrollY, 0, MaxY);
  FScrollX = std::clamp(FScrollX, 0, MaxX);
  const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  // The bar stays, disabled, while everything fits, as EDIT's does.
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (Style & WS_VSCROLL) {
    Info.nMax = MaxY + int(Client.bottom) - 1;
    Info.nPage = UINT(std::max(0L, Client.bottom));
    Info.nPos = FScrollY;
    SetScrollInfo(Handle(), SB_VERT, &Info, TRUE);
  }
  if (Style & WS_HSCROLL) {
    Info.nMax = MaxX + int(Client.right) - 1;
    Info.nPage = UINT(std::max(0L, Client.right));
    Info.nPos = FScrollX;
    SetScrollInfo(Handle(), SB_HORZ, &Info, TRUE);
  }
}

int TWin32TextView::RowLeft(std::size_t Row) const {
  const RECT Text = TextRect();
  int Left = int(Text.left) - FScrollX;
  if (SingleLine() || FMemo->Alignment() == taLeftJustify) {
    return Left;
  }
  const double Free =
      double(Text.right - Text.left) - FRows.Width(FRows.RowStart(Row), FRows.RowEnd(Row));
  if (Free > 0) {
    Left += FMemo->Alignment() == taCenter ? int(Free / 2) : int(Free);
  }
  return Left;
}

int TWin32TextView::RowTop(std::size_t Row) const {
  if (SingleLine()) {
    return int(TextRect().top);
  }
  return int(TextRect().top) + int(Row) * FRowHeight - FScrollY;
}

POINT TWin32TextView::CaretPoint(std::size_t Pos) const {
  const std::size_t Row = FRows.RowOf(Pos);
  return {RowLeft(Row) + int(std::lround(FRows.Width(FRows.RowStart(Row), Pos))), RowTop(Row)};
}

std::size_t TWin32TextView::PosAtPoint(int X, int Y) const {
  std::size_t Row = 0;
  if (!SingleLine()) {
    const double Index = std::floor(double(Y - RowTop(0)) / FRowHeight);
    Row = std::size_t(std::clamp(Index, 0.0, double(FRows.RowCount() - 1)));
  }
  const std::size_t Start = FRows.RowStart(Row);
  return FRows.PosAt(Start, FRows.RowEnd(Row), FRows.X(Start) + X - RowLeft(Row), true);
}

void TWin32TextView::ScrollTo(int X, int Y) {
  const int OldX = FScrollX;
  const int OldY = FScrollY;
  FScrollX = std::max(0, X);
  FScrollY = std::max(0, Y);
  UpdateScrollBars();
  if (FScrollX != OldX || FScrollY != OldY) {
    Refresh();
  }
}

void TWin32TextView::EnsureCaretVisible() {
  const POINT Caret = CaretPoint(FCaret);
  const RECT Text = TextRect();
  const int Width = Text.right - Text.left;
  if (SingleLine()) {
    const int CaretX = Caret.x + FScrollX - Text.left;
    if (FRows.Width(0, FRows.Size()) <= Width) {
      FScrollX = 0;
    } else if (CaretX - FScrollX >= Width) {
      FScrollX = CaretX - Width + 1;
    } else if (CaretX < FScrollX) {
      FScrollX = CaretX;
    }
    return;
  }
  const RECT Client = ClientArea();
  int X = FScrollX;
  int Y = FScrollY;
  if (FRows.RowOf(FCaret) == 0) {
    Y = 0;
  } else if (Caret.y < Client.top) {
    Y += Caret.y - Client.top;
  } else if (FRows.RowOf(FCaret) + 1 == FRows.RowCount()) {
    // The last row comes with the margin below it.
    Y = INT_MAX / 2;
  } else if (Caret.y + FRowHeight > Client.bottom) {
    Y += Caret.y + FRowHeight - Client.bottom;
  }
  if (!WordWrap()) {
    if (Caret.x < Text.left) {
      X += Caret.x - Text.left;
    } else if (Caret.x + 1 > Text.right) {
      X += Caret.x + 1 - Text.right;
    }
  }
  FScrollX = std::max(0, X);
  FScrollY = std::max(0, Y);
  UpdateScrollBars();
}

void TWin32TextView::MoveCaret(std::size_t Pos, bool Extend) {
  FCaret = std::min(Pos, FText.size());
  if (!Extend) {
    FAnchor = FCaret;
  }
  FHistory.EndTyping();
  EnsureCaretVisible();
  Refresh();
}

void TWin32TextView::Refresh() {
  InvalidateRect(Handle(), nullptr, FALSE);
  PlaceCaret();
  AccessibleCaretMoved(Handle());
}

void TWin32TextView::PlaceCaret() const {
  if (GetFocus() == Handle()) {
    const POINT Caret = CaretPoint(FCaret);
    SetCaretPos(Caret.x, Caret.y);
  }
}

void TWin32TextView::OnScroll(int Bar, WPARAM WParam) {
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), Bar, &Info);
  const int Line = Bar == SB_VERT ? FRowHeight : ToDevice(8);
  const int Page = std::max(1, int(Info.nPage) - (Bar == SB_VERT ? FRowHeight : 0));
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
    Pos = Info.nTrackPos;
    break;
  case SB_TOP:
    Pos = 0;
    break;
  case SB_BOTTOM:
    Pos = INT_MAX / 2;
    break;
  default:
    return;
  }
  if (Bar == SB_VERT) {
    ScrollTo(FScrollX, Pos);
  } else {
    ScrollTo(Pos, FScrollY);
  }
}

// Keys ----------------------------------------------------------------------

bool TWin32TextView::HandleKey(WPARAM Key) {
  const bool Ctrl = Down(VK_CONTROL) && !Down(VK_MENU);
  const bool Shift = Down(VK_SHIFT);
  const std::size_t SelFrom = std::min(FCaret, FAnchor);
  const std::size_t SelTo = std::max(FCaret, FAnchor);
  const bool Selected = SelFrom != SelTo;
  const std::size_t Row = FRows.RowOf(FCaret);
  auto Step = [this](std::size_t Pos, int By) {
    std::size_t Next = By < 0 ? (Pos > 0 ? Pos - 1 : 0) : std::min(Pos + 1, FText.size());
    // Never between the halves of a surrogate pair.
    if (Next > 0 && Next < FText.size() && IsLowSurrogate(FText[Next])) {
      Next = By < 0 ? Next - 1 : Next + 1;
    }
    return Next;
  };
  auto Vertical = [&](long long Rows) {
    if (SingleLine()) {
      return;
    }
    if (FGoalX < 0) {
      FGoalX = FRows.Width(FRows.RowStart(Row), FCaret);
    }
    const long long Last = (long long)(FRows.RowCount()) - 1;
    const auto Target = std::size_t(std::clamp<long long>((long long)(Row) + Rows, 0, Last));
    const std::size_t Start = FRows.RowStart(Target);
    const double Goal = FGoalX;
    MoveCaret(FRows.PosAt(Start, FRows.RowEnd(Target), FRows.X(Start) + Goal, true), Shift);
    FGoalX = Goal;
  };
  const RECT Client = ClientArea();
  const long long Page = std::max(1L, Client.bottom / FRowHeight);
  bool KeepGoal = false;
  switch (Key) {
  case VK_LEFT:
    if (Ctrl) {
      MoveCaret(WordStart(FCaret), Shift);
    } else {
      MoveCaret(Selected && !Shift ? SelFrom : Step(FCaret, -1), Shift);
    }
    break;
  case VK_RIGHT:
    if (Ctrl) {
      MoveCaret(WordEnd(FCaret), Shift);
    } else {
      MoveCaret(Selected && !Shift ? SelTo : Step(FCaret, 1), Shift);
    }
    break;
  case VK_UP:
    Vertical(-1);
    KeepGoal = true;
    break;
  case VK_DOWN:
    Vertical(1);
    KeepGoal = true;
    break;
  case VK_PRIOR:
    Vertical(-Page);
    KeepGoal = true;
    break;
  case VK_NEXT:
    Vertical(Page);
    KeepGoal = true;
    break;
  case VK_HOME:
    MoveCaret(Ctrl ? 0 : FRows.RowStart(Row), Shift);
    break;
  case VK_END:
    MoveCaret(Ctrl ? FText.size() : FRows.RowEnd(Row), Shift);
    break;
  case VK_DELETE:
    if (Shift) {
      Cut();
    } else {
      Edit(SelFrom, Selected ? SelTo : Step(FCaret, 1), {});
    }
    break;
  case VK_INSERT:
    if (Ctrl) {
      Copy();
    } else if (Shift) {
      Paste();
    }
    break;
  case 'A':
  case 'C':
  case 'X':
  case 'V':
  case 'Z':
  case 'Y':
    if (!Ctrl) {
      return false;
    }
    if (Key == 'A') {
      SelectAll();
    } else if (Key == 'C') {
      Copy();
    } else if (Key == 'X') {
      Cut();
    } else if (Key == 'V') {
      Paste();
    } else if (Key == 'Y' || Shift) {
      Redo();
    } else {
      Undo();
    }
    break;
  default:
    return false;
  }
  if (!KeepGoal) {
    FGoalX = -1;
  }
  return true;
}

void TWin32TextView::HandleChar(wchar_t Char) {
  const std::size_t SelFrom = std::min(FCaret, FAnchor);
  const std::size_t SelTo = std::max(FCaret, FAnchor);
  if (Char == L'\b') {
    std::size_t From = SelFrom;
    if (SelFrom == SelTo && FCaret > 0) {
      From = FCaret - 1;
      if (From > 0 && IsLowSurrogate(FText[From])) {
        --From;
      }
    }
    Edit(From, SelTo, {});
  } else if (Char == L'\r') {
    if (!SingleLine() && FMemo->WantReturns()) {
      Edit(SelFrom, SelTo, u"\n");
    }
  } else if (Char >= 0x20 && Char != 0x7F) {
    const char16_t Typed = char16_t(Char);
    Edit(SelFrom, SelTo, std::u16string_view(&Typed, 1), true);
  }
}

LRESULT TWin32TextView::DialogCode(const MSG* Key) const {
  LRESULT Code = DLGC_WANTCHARS | DLGC_WANTARROWS;
  if (SingleLine()) {
    // Entering the box by Tab selects all of it; a text area keeps its
    // selection.
    return Code | DLGC_HASSETSEL;
  }
  if (Key != nullptr && Key->message == WM_KEYDOWN && Key->wParam == VK_RETURN &&
      FMemo->WantReturns()) {
    Code |= DLGC_WANTMESSAGE;
  }
  return Code;
}

// Painting ------------------------------------------------------------------

void TWin32TextView::PaintRow(HDC Dc, std::size_t Row, int Top, int Left, int Right,
                              bool ShowSelection) {
  const std::size_t Start = FRows.RowStart(Row);
  const std::size_t End = FRows.RowEnd(Row);
  const int RowX = RowLeft(Row);
  const double Base = FRows.X(Start);
  // Only the characters in sight are drawn, however long the row.
  const std::size_t First = FRows.PosAt(Start, End, Base + Left - RowX, false);
  const std::size_t Last = std::min(End, FRows.PosAt(Start, End, Base + Right - RowX, false) + 1);
  std::size_t SelFrom = std::min(FCaret, FAnchor);
  std::size_t SelTo = std::max(FCaret, FAnchor);
  if (!ShowSelection) {
    SelFrom = SelTo = First;
  }
  const std::size_t Cuts[] = {First, std::clamp(SelFrom, First, Last),
                              std::clamp(SelTo, First, Last), Last};
  const COLORREF Ink =
      IsWindowEnabled(Handle()) ? ToColorRef(FEdit.Font()->Color()) : GetSysColor(COLOR_GRAYTEXT);
  std::wstring Shown;
  std::vector<INT> Advances;
  for (int Part = 0; Part < 3; ++Part) {
    const std::size_t From = Cuts[Part];
    const std::size_t To = Cuts[Part + 1];
    if (From >= To) {
      continue;
    }
    const int X = RowX + int(std::lround(FRows.X(From) - Base));
    Shown.clear();
    Advances.clear();
    for (std::size_t I = From; I < To; ++I) {
      const char16_t C = FText[I];
      // Control characters take a blank's room and show as one.
      Shown += C < 0x20 ? L' ' : wchar_t(C);
      Advances.push_back(INT(FRows.Advance(C)));
    }
    if (Part == 1) {
      RECT Band{X, Top, X + int(std::lround(FRows.Width(From, To))), Top + FRowHeight};
      FillRect(Dc, &Band, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(Dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(Dc, Ink);
    }
    ExtTextOutW(Dc, X, Top, 0, nullptr, Shown.data(), UINT(Shown.size()), Advances.data());
  }
}

void TWin32TextView::Paint() {
  PAINTSTRUCT Ps;
  HDC Target = BeginPaint(Handle(), &Ps);
  const RECT Client = ClientArea();
  const int Width = std::max(1L, Client.right);
  const int Height = std::max(1L, Client.bottom);
  // Drawn off the screen first, so a repaint does not flicker.
  HDC Dc = CreateCompatibleDC(Target);
  HBITMAP Bitmap = CreateCompatibleBitmap(Target, Width, Height);
  HGDIOBJ OldBitmap = SelectObject(Dc, Bitmap);
  TGdiObject<HBRUSH> Ground(CreateSolidBrush(ToColorRef(FEdit.Color())));
  FillRect(Dc, &Client, Ground.Get());
  HGDIOBJ OldFont =
      SelectObject(Dc, FFont != nullptr ? HGDIOBJ(FFont) : GetStockObject(SYSTEM_FONT));
  SetBkMode(Dc, TRANSPARENT);
  const RECT Text = TextRect();
  if (SingleLine()) {
    IntersectClipRect(Dc, Text.left - ToDevice(EditMargin), 0, Text.right + ToDevice(EditMargin),
                      Height);
  }
  const bool Focused = GetFocus() == Handle();
  const bool ShowSelection = Focused || SingleLine() || !FMemo->HideSelection();
  const RECT& Dirty = Ps.rcPaint;
  std::size_t Row = 0;
  std::size_t Rows = 1;
  if (!SingleLine()) {
    const double FirstRow = std::floor(double(Dirty.top - RowTop(0)) / FRowHeight);
    Row = std::size_t(std::max(0.0, FirstRow));
    Rows = FRows.RowCount();
  }
  for (; Row < Rows; ++Row) {
    const int Top = RowTop(Row);
    if (Top >= Dirty.bottom) {
      break;
    }
    PaintRow(Dc, Row, Top, Dirty.left, Dirty.right, ShowSelection);
  }
  BitBlt(Target, Dirty.left, Dirty.top, Dirty.right - Dirty.left, Dirty.bottom - Dirty.top, Dc,
         Dirty.left, Dirty.top, SRCCOPY);
  SelectObject(Dc, OldFont);
  SelectObject(Dc, OldBitmap);
  DeleteObject(Bitmap);
  DeleteDC(Dc);
  EndPaint(Handle(), &Ps);
}

// Appearance ----------------------------------------------------------------

void TWin32TextView::ApplyAppearance() {
  FReadOnly = FEdit.ReadOnly();
  LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  LONG_PTR Wanted = Style;
  if (FMemo != nullptr) {
    const TScrollStyle Bars = FMemo->ScrollBars();
    const bool Vert = Bars == ssVertical || Bars == ssBoth;
    const bool Horz = Bars == ssHorizontal || Bars == ssBoth;
    Wanted = (Wanted & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL)) | (Vert ? WS_VSCROLL : 0) |
             (Horz ? WS_HSCROLL : 0);
  }
  const LONG_PTR ExStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  const LONG_PTR WantedEx = FEdit.BorderStyle() == bsSingle
                                ? (ExStyle | WS_EX_CLIENTEDGE)
                                : (ExStyle & ~LONG_PTR(WS_EX_CLIENTEDGE));
  if (Wanted != Style || WantedEx != ExStyle) {
    SetWindowLongPtrW(Handle(), GWL_STYLE, Wanted);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, WantedEx);
    if (FMemo != nullptr) {
      ShowScrollBar(Handle(), SB_VERT, (Wanted & WS_VSCROLL) != 0);
      ShowScrollBar(Handle(), SB_HORZ, (Wanted & WS_HSCROLL) != 0);
    }
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // Measures the font and lays the text out again (WM_SETFONT).
  ApplyFont();
  EnsureCaretVisible();
  Refresh();
}

// Messages ------------------------------------------------------------------

LRESULT TWin32TextView::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
  case WM_PAINT:
    Paint();
    return 0;
  case WM_ERASEBKGND:
    return 1;
  case WM_SIZE:
    Relayout();
    if (SingleLine()) {
      EnsureCaretVisible();
    }
    Refresh();
    return 0;
  case WM_SETFONT:
    FFont = reinterpret_cast<HFONT>(WParam);
    MeasureFont();
    Relayout();
    if (GetFocus() == Handle()) {
      CreateCaret(Handle(), nullptr, 1, FRowHeight);
      ShowCaret(Handle());
    }
    if (LParam != 0) {
      Refresh();
    }
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(FFont);
  case WM_SETFOCUS:
    CreateCaret(Handle(), nullptr, 1, FRowHeight);
    PlaceCaret();
    ShowCaret(Handle());
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_KILLFOCUS:
    FSelecting = false;
    DestroyCaret();
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_GETDLGCODE:
    return DialogCode(reinterpret_cast<const MSG*>(LParam));
  case WM_KEYDOWN:
    if (HandleKey(WParam)) {
      return 0;
    }
    break;
  case WM_CHAR:
    HandleChar(wchar_t(WParam));
    return 0;
  case WM_SETCURSOR:
    // The I-beam, unless the control asks for another (the base's).
    if (LOWORD(LParam) == HTCLIENT && Control().Cursor() != crHandPoint) {
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM)));
      return TRUE;
    }
    break;
  case WM_LBUTTONDOWN:
    if (GetFocus() != Handle()) {
      ::SetFocus(Handle());
    }
    FGoalX = -1;
    MoveCaret(PosAtPoint(short(LOWORD(LParam)), short(HIWORD(LParam))), (WParam & MK_SHIFT) != 0);
    FSelecting = true;
    SetCapture(Handle());
    break;
  case WM_MOUSEMOVE:
    if (FSelecting && (WParam & MK_LBUTTON)) {
      MoveCaret(PosAtPoint(short(LOWORD(LParam)), short(HIWORD(LParam))), true);
    }
    break;
  case WM_LBUTTONUP:
    if (FSelecting) {
      FSelecting = false;
      ReleaseCapture();
    }
    break;
  case WM_CAPTURECHANGED:
    FSelecting = false;
    break;
  case WM_LBUTTONDBLCLK: {
    const std::size_t Pos = PosAtPoint(short(LOWORD(LParam)), short(HIWORD(LParam)));
    FAnchor = WordStart(std::min(Pos + 1, FText.size()));
    MoveCaret(WordEnd(Pos), true);
    break;
  }
  case WM_MOUSEWHEEL:
    if (!SingleLine()) {
      const int Delta = GET_WHEEL_DELTA_WPARAM(WParam);
      ScrollTo(FScrollX, FScrollY - Delta * WheelRows * FRowHeight / WHEEL_DELTA);
      PlaceCaret();
    }
    return 0;
  case WM_VSCROLL:
    OnScroll(SB_VERT, WParam);
    return 0;
  case WM_HSCROLL:
    OnScroll(SB_HORZ, WParam);
    return 0;
  case WM_GETTEXTLENGTH:
    return LRESULT(ToOuter(FText.size()));
  case WM_GETTEXT: {
    if (WParam == 0 || LParam == 0) {
      return 0;
    }
    const std::wstring Chars = OuterText();
    const std::size_t Count = std::min(Chars.size(), std::size_t(WParam) - 1);
    auto* Out = reinterpret_cast<wchar_t*>(LParam);
    std::copy_n(Chars.data(), Count, Out);
    Out[Count] = L'\0';
    return LRESULT(Count);
  }
  case WM_SETTEXT:
    SetChars(LParam != 0 ? Normalized(AsChars(reinterpret_cast<const wchar_t*>(LParam)))
                         : std::u16string());
    return TRUE;
  case EM_GETSEL: {
    const auto Start = DWORD(ToOuter(std::min(FCaret, FAnchor)));
    const auto End = DWORD(ToOuter(std::max(FCaret, FAnchor)));
    if (WParam != 0) {
      *reinterpret_cast<DWORD*>(WParam) = Start;
    }
    if (LParam != 0) {
      *reinterpret_cast<DWORD*>(LParam) = End;
    }
    return MAKELRESULT(std::min<DWORD>(Start, 0xFFFF), std::min<DWORD>(End, 0xFFFF));
  }
  case EM_SETSEL: {
    const auto Start = long(WParam);
    const auto End = long(LParam);
    if (Start < 0) {
      SetSelection(FCaret, FCaret);
    } else if (End < 0) {
      SetSelection(ToInner(std::size_t(Start)), FText.size());
    } else {
      SetSelection(ToInner(std::size_t(Start)), ToInner(std::size_t(End)));
    }
    return 0;
  }
  case EM_REPLACESEL: {
    const std::u16string Chars = LParam != 0
                                     ? Normalized(AsChars(reinterpret_cast<const wchar_t*>(LParam)))
                                     : std::u16string();
    const bool WasReadOnly = FReadOnly;
    FReadOnly = false;
    Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), Chars);
    FReadOnly = WasReadOnly;
    if (WParam == FALSE) {
      FHistory.Clear();
    }
    return 0;
  }
  case EM_SETREADONLY:
    FReadOnly = WParam != 0;
    Refresh();
    return TRUE;
  // Lines here are rows as wrapped on the screen, as EDIT counts them.
  case EM_GETLINECOUNT:
    return LRESULT(FRows.RowCount());
  case EM_LINEFROMCHAR:
    return LRESULT(
        FRows.RowOf(long(WParam) < 0 ? std::min(FCaret, FAnchor) : ToInner(std::size_t(WParam))));
  case EM_LINEINDEX: {
    const std::size_t Row = long(WParam) < 0 ? FRows.RowOf(FCaret) : std::size_t(WParam);
    return Row < FRows.RowCount() ? LRESULT(ToOuter(FRows.RowStart(Row))) : -1;
  }
  case EM_CANUNDO:
    return FHistory.CanUndo();
  case EM_UNDO:
  case WM_UNDO:
    Undo();
    return TRUE;
  case EM_EMPTYUNDOBUFFER:
    FHistory.Clear();
    return 0;
  case EM_SETLIMITTEXT:
    // No limit to set: the text takes any length.
    return 0;
  case WM_COPY:
    Copy();
    return 0;
  case WM_CUT:
    Cut();
    return 0;
  case WM_PASTE:
    Paste();
    return 0;
  case WM_CLEAR:
    Edit(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor), {});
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
