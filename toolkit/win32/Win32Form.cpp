#include "toolkit/win32/Win32Form.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/win32/Win32Canvas.h"
#include "toolkit/win32/Win32Dpi.h"
#include "toolkit/win32/Win32Text.h"

namespace {

constexpr const wchar_t* FormClass = L"VelloranForm";
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

HICON BigIcon = nullptr;
HICON SmallIcon = nullptr;

// Every form window, for the icons.
std::vector<HWND>& FormWindows() {
  static std::vector<HWND> Windows;
  return Windows;
}

// Every control inside Parent, depth first.
void ForEachControl(const TWinControl& Parent, void (*Visit)(TControl&)) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    TControl* Control = Parent.Controls(I);
    Visit(*Control);
    if (const auto* Inner = dynamic_cast<const TWinControl*>(Control)) {
      ForEachControl(*Inner, Visit);
    }
  }
}

// The form's windowed controls, depth first in tab order.
void CollectTabOrder(const TWinControl& Parent, std::vector<HWND>& Result) {
  for (TWinControl* Control : Parent.TabList()) {
    if (TWin32Control* Impl = TWin32Control::Of(*Control); Impl != nullptr) {
      Impl->ApplyTabStop();
      Result.push_back(Impl->Handle());
    }
    CollectTabOrder(*Control, Result);
  }
}

} // namespace

TWin32Form::TWin32Form(TCustomForm& Form) : TWin32Control(Form), FForm(Form) {
  const wchar_t* Class = WindowClass(FormClass, CS_DBLCLKS);
  // Owned by the hidden application window: one taskbar button (the main
  // form's, which asks for it), and no form owns another.
  HWND Handle = CreateWindowExW(FormExStyle, Class, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, ApplicationWindow(), nullptr,
                                Instance(), nullptr);
  Attach(Handle);
  FDpi = WindowDpi(Handle);
  FormWindows().push_back(Handle);
  if (BigIcon != nullptr) {
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon));
  }
}

TWin32Form::~TWin32Form() {
  auto& Windows = FormWindows();
  Windows.erase(std::remove(Windows.begin(), Windows.end(), Handle()), Windows.end());
}

bool TWin32Form::IsForm(HWND Handle) {
  const auto& Windows = FormWindows();
  return std::find(Windows.begin(), Windows.end(), Handle) != Windows.end();
}

void TWin32Form::SetIcons(HICON Big, HICON Small) {
  BigIcon = Big;
  SmallIcon = Small;
  for (HWND Handle : FormWindows()) {
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Big));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Small));
  }
}

void TWin32Form::SetFocus() {
  SetForegroundWindow(Handle());
  SetActiveWindow(Handle());
}

bool TWin32Form::Focused() const {
  return GetFocus() == Handle();
}

int TWin32Form::ClientWidth() const {
  RECT Client{};
  GetClientRect(Handle(), &Client);
  return ToLayout(Client.right);
}

int TWin32Form::ClientHeight() const {
  RECT Client{};
  GetClientRect(Handle(), &Client);
  return ToLayout(Client.bottom);
}

void TWin32Form::InvalidateClient(bool Erase) {
  if (Erase) {
    FErasePending = true;
  } else {
    FNoErasePending = true;
  }
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TWin32Form::BringToFront() {
  ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(Handle());
  SetActiveWindow(Handle());
}

void TWin32Form::TabOrderChanged() {
  // A hidden form orders its children when it shows: a layout being read
  // changes the order once per control, each time for every control.
  if (IsWindowVisible(Handle())) {
    ApplyTabOrder();
  }
}

void TWin32Form::ApplyTabOrder() {
  // Windows tabs through the children in their z-order.
  std::vector<HWND> Order;
  CollectTabOrder(FForm, Order);
  HWND After = HWND_TOP;
  for (HWND Child : Order) {
    SetWindowPos(Child, After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    After = Child;
  }
}

void TWin32Form::ControlsChanged() {
  // A hidden form lays out when it shows: a layout being read moves and
  // shows every control, each time a round of scroll bar calls.
  if (IsWindowVisible(Handle())) {
    Layout();
  }
}

void TWin32Form::ApplyAppearance() {
  SetWindowTextW(Handle(), ToWide(FForm.Caption()).c_str());
  InvalidateClient(true);
}

void TWin32Form::ApplyBounds() {
  // Bounds that the window itself reported (a move, a resize by the user,
  // a maximise) are already the window's.
  if (FApplyingBounds) {
    return;
  }
  // Width and Height are the outer size of the standard frame; the client
  // area inside keeps the size that leaves, whatever frame this Windows
  // version draws.
  // The form's place is the screen's; its size is in layout pixels.
  const int Width = std::max(1, ToDevice(FForm.Width() - TCustomForm::FrameWidth));
  const int Height = std::max(1, ToDevice(FForm.Height() - TCustomForm::FrameHeight));
  const SIZE Frame = FrameSize();
  FApplyingBounds = true;
  SetWindowPos(Handle(), nullptr, FForm.Left(), FForm.Top(), Width + Frame.cx, Height + Frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  FApplyingBounds = false;
  Layout();
  ReportSize();
}

void TWin32Form::ApplyVisible() {
  HWND Window = Handle();
  const bool Wanted = FForm.OnScreen();
  if (Wanted == bool(IsWindowVisible(Window))) {
    if (!FForm.Visible()) {
      FOffWithMain = false;
    }
    return;
  }
  if (!Wanted) {
    const bool WasActive = GetActiveWindow() == Window;
    FOffWithMain = FForm.Visible();
    ShowWindow(Window, SW_HIDE);
    if (WasActive && !FOffWithMain) {
      ActivateNextForm();
    }
    return;
  }
  // What waited for the show: the tab order (the first control to take
  // the focus) and the scroll bars.
  ApplyTabOrder();
  Layout();
  // The main form alone has a taskbar button.
  const LONG_PTR ExStyle = GetWindowLongPtrW(Window, GWL_EXSTYLE);
  const bool Main = Application != nullptr && Application->MainForm() == &FForm;
  SetWindowLongPtrW(Window, GWL_EXSTYLE, Main ? (ExStyle | WS_EX_APPWINDOW) : ExStyle);
  if (FOffWithMain) {
    // Back with the restored main form, which keeps the activation.
    ShowWindow(Window, SW_SHOWNOACTIVATE);
    FOffWithMain = false;
  } else {
    BringToFront();
  }
  Layout();
  ReportSize();
}

void TWin32Form::ActivateNextForm() {
  if (Application == nullptr) {
    return;
  }
  std::vector<TCustomForm*> Candidates{Application->MainForm()};
  for (int I = 0; I < Application->ComponentCount(); ++I) {
    Candidates.push_back(dynamic_cast<TCustomForm*>(Application->Components(I)));
  }
  for (TCustomForm* Candidate : Candidates) {
    if (Candidate == nullptr || Candidate == &FForm || !Candidate->OnScreen()) {
      continue;
    }
    if (TWin32Control* Impl = Of(*Candidate); Impl != nullptr) {
      SetForegroundWindow(Impl->Handle());
      SetActiveWindow(Impl->Handle());
      return;
    }
  }
}

void TWin32Form::ReportSize() {
  // Resize reports wait for the window: a form being loaded is not yet on
  // the screen.
  const SIZE Client{ClientWidth(), ClientHeight()};
  if (IsWindowVisible(Handle()) && !IsIconic(Handle()) &&
      (Client.cx != FReportedSize.cx || Client.cy != FReportedSize.cy)) {
    FReportedSize = Client;
    FForm.DoResize();
  }
}

void TWin32Form::Layout() {
  if (FInLayout) {
    return;
  }
  FInLayout = true;
  // Controls docked to an edge follow the client area and so do not count
  // towards what must be scrolled into view.
  SIZE Extent{0, 0};
  for (int I = 0; I < FForm.ControlCount(); ++I) {
    const TControl* Control = FForm.Controls(I);
    if (Control->Visible() && Control->Align() == alNone) {
      Extent.cx = std::max(Extent.cx, LONG(ToDevice(Control->Left() + Control->Width())));
      Extent.cy = std::max(Extent.cy, LONG(ToDevice(Control->Top() + Control->Height())));
    }
  }
  const SIZE Area = AreaSize();
  const int Width = Area.cx;
  const int Height = Area.cy;
  const int BarWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int BarHeight = GetSystemMetrics(SM_CYHSCROLL);
  bool Horz = Extent.cx > Width;
  const bool Vert = Extent.cy > Height - (Horz ? BarHeight : 0);
  Horz = Extent.cx > Width - (Vert ? BarWidth : 0);
  for (const auto& [Bar, Shown, Range, Page] :
       {std::tuple{SB_HORZ, Horz, Extent.cx, std::max(1, Width - (Vert ? BarWidth : 0))},
        std::tuple{SB_VERT, Vert, Extent.cy, std::max(1, Height - (Horz ? BarHeight : 0))}}) {
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_RANGE | SIF_PAGE;
    Info.nMax = Shown ? int(Range) - 1 : 0;
    Info.nPage = Shown ? UINT(Page) : 0;
    SetScrollInfo(Handle(), Bar, &Info, TRUE);
    ShowScrollBar(Handle(), Bar, Shown);
  }
  FInLayout = false;
}

SIZE TWin32Form::AreaSize() const {
  RECT Window{};
  GetWindowRect(Handle(), &Window);
  const SIZE Frame = FrameSize();
  return SIZE{(Window.right - Window.left) - Frame.cx, (Window.bottom - Window.top) - Frame.cy};
}

SIZE TWin32Form::FrameSize() const {
  // Measured where it can be: what the frame takes at a resolution differs
  // between Windows versions (and Wine) from what they compute for it.
  RECT Window{};
  RECT Client{};
  GetWindowRect(Handle(), &Window);
  GetClientRect(Handle(), &Client);
  const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  const bool Vert = (Style & WS_VSCROLL) != 0;
  const bool Horz = (Style & WS_HSCROLL) != 0;
  // A minimised window, or a scroll bar that took the whole area
  // (WM_NCCALCSIZE), hides the frame's size.
  if (IsIconic(Handle()) || (Vert && Client.right == 0) || (Horz && Client.bottom == 0)) {
    RECT Frame{0, 0, 0, 0};
    AdjustWindowRectForDpi(Frame, FormStyle, FormExStyle, FDpi);
    return SIZE{Frame.right - Frame.left, Frame.bottom - Frame.top};
  }
  return SIZE{
      (Window.right - Window.left) - Client.right - (Vert ? GetSystemMetrics(SM_CXVSCROLL) : 0),
      (Window.bottom - Window.top) - Client.bottom - (Horz ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
}

void TWin32Form::Scroll(int Bar, int Request) {
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), Bar, &Info);
  int Position = Info.nPos;
  switch (Request) {
  case SB_LINEUP:
    Position -= 10;
    break;
  case SB_LINEDOWN:
    Position += 10;
    break;
  case SB_PAGEUP:
    Position -= int(Info.nPage);
    break;
  case SB_PAGEDOWN:
    Position += int(Info.nPage);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    Position = Info.nTrackPos;
    break;
  default:
    break;
  }
  Position = std::clamp(Position, Info.nMin, std::max(Info.nMin, Info.nMax - int(Info.nPage) + 1));
  if (Position == Info.nPos) {
    return;
  }
  const int Delta = Info.nPos - Position;
  Info.fMask = SIF_POS;
  Info.nPos = Position;
  SetScrollInfo(Handle(), Bar, &Info, TRUE);
  ScrollWindowEx(Handle(), Bar == SB_HORZ ? Delta : 0, Bar == SB_VERT ? Delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
}

void TWin32Form::ChangeDpi(int Dpi, const RECT& Suggested) {
  if (Dpi <= 0 || Dpi == FDpi) {
    return;
  }
  FDpi = Dpi;
  // Windows suggests the place; the size follows from the layout.
  FApplyingBounds = true;
  FForm.SetBounds(Suggested.left, Suggested.top, FForm.Width(), FForm.Height());
  FApplyingBounds = false;
  ApplyBounds();
  ForEachControl(FForm, [](TControl& Control) {
    if (TWin32Control* Impl = Of(Control)) {
      Impl->DpiChanged();
    }
  });
  InvalidateClient(true);
}

void TWin32Form::Resized() {
  if (IsIconic(Handle())) {
    // The iconic rectangle is no size the controls are laid out in: the
    // layout and its scroll bars wait for the restore.
    return;
  }
  if (!FApplyingBounds) {
    // Resized by the user (or maximised, or restored): the outer size
    // follows from the area inside the frame, scroll bars included, so
    // that bars shown for a small window never shrink it further.
    FApplyingBounds = true;
    RECT Window{};
    GetWindowRect(Handle(), &Window);
    const SIZE Area = AreaSize();
    FForm.SetBounds(Window.left, Window.top, ToLayout(Area.cx) + TCustomForm::FrameWidth,
                    ToLayout(Area.cy) + TCustomForm::FrameHeight);
    FApplyingBounds = false;
  }
  Layout();
  ReportSize();
}

void TWin32Form::RestoreFocus() {
  HWND Focus = GetFocus();
  if (Focus != nullptr && Focus != Handle() && IsChild(Handle(), Focus)) {
    return;
  }
  if (FLastFocus != nullptr && IsChild(Handle(), FLastFocus) && IsWindowVisible(FLastFocus) &&
      IsWindowEnabled(FLastFocus)) {
    ::SetFocus(FLastFocus);
    return;
  }
  if (HWND First = GetNextDlgTabItem(Handle(), nullptr, FALSE)) {
    ::SetFocus(First);
    // Entering an edit box by the keyboard selects its text.
    if (SendMessageW(First, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
      SendMessageW(First, EM_SETSEL, 0, -1);
    }
  }
}

void TWin32Form::Paint() {
  PAINTSTRUCT Paint{};
  HDC Dc = BeginPaint(Handle(), &Paint);
  // Paints that the system asks for erase; only a repaint asked for without
  // erasing leaves the old pixels to OnPaint.
  const bool Erase = FErasePending || !FNoErasePending;
  FErasePending = false;
  FNoErasePending = false;
  if (Erase) {
    TGdiObject<HBRUSH> Ground(CreateSolidBrush(ToColorRef(FForm.Color())));
    FillRect(Dc, &Paint.rcPaint, Ground.Get());
  }
  TWin32Canvas Canvas(Dc, FDpi);
  FForm.DoPaint(Canvas);
  EndPaint(Handle(), &Paint);
}

LRESULT TWin32Form::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
  case WM_ERASEBKGND:
    // The paint decides whether to erase.
    return 1;
  case WM_PAINT:
    Paint();
    return 0;
  case WM_SIZE:
    if (WParam == SIZE_MINIMIZED || (FMinimized && WParam != SIZE_MINIMIZED)) {
      const bool Minimized = WParam == SIZE_MINIMIZED;
      if (Minimized != FMinimized) {
        FMinimized = Minimized;
        FForm.DoMinimized(Minimized);
      }
    }
    Resized();
    return 0;
  case WM_MOVE:
    if (!FApplyingBounds && !IsIconic(Handle())) {
      RECT Window{};
      GetWindowRect(Handle(), &Window);
      FApplyingBounds = true;
      FForm.SetBounds(Window.left, Window.top, FForm.Width(), FForm.Height());
      FApplyingBounds = false;
    }
    return 0;
  case WM_CLOSE:
    // The form decides: the main form ends the program, others hide.
    FForm.DoClose();
    return 0;
  case WM_ACTIVATE:
    if (LOWORD(WParam) == WA_INACTIVE) {
      HWND Focus = GetFocus();
      if (Focus != nullptr && IsChild(Handle(), Focus)) {
        FLastFocus = Focus;
      }
    } else {
      RestoreFocus();
    }
    return 0;
  case WM_SETFOCUS:
    // The window passes the focus to its controls and never keeps it.
    RestoreFocus();
    return 0;
  case WM_NEXTDLGCTL: {
    // The dialog keys (IsDialogMessageW) move the focus through this, as
    // DefDlgProcW would.
    HWND Next = LOWORD(LParam) != 0
                    ? reinterpret_cast<HWND>(WParam)
                    : GetNextDlgTabItem(Handle(), GetFocus(), WParam != 0 ? TRUE : FALSE);
    if (Next != nullptr) {
      ::SetFocus(Next);
      if (SendMessageW(Next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(Next, EM_SETSEL, 0, -1);
      }
    }
    return 0;
  }
  case WM_NCCALCSIZE: {
    const LRESULT Result = TWin32Control::Message(Msg, WParam, LParam);
    // A scroll bar wider (or higher) than the area takes all of it, as on
    // other systems; Windows would leave the client area as it was.
    auto& Client = *reinterpret_cast<RECT*>(LParam);
    const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    if ((Style & WS_VSCROLL) && Client.right - Client.left < GetSystemMetrics(SM_CXVSCROLL)) {
      Client.right = Client.left;
    }
    if ((Style & WS_HSCROLL) && Client.bottom - Client.top < GetSystemMetrics(SM_CYHSCROLL)) {
      Client.bottom = Client.top;
    }
    return Result;
  }
  case WM_GETMINMAXINFO:
    // A form may be made smaller than Windows' default minimum.
    reinterpret_cast<MINMAXINFO*>(LParam)->ptMinTrackSize = POINT{1, 1};
    return 0;
  case WM_HSCROLL:
  case WM_VSCROLL:
    Scroll(Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(WParam));
    return 0;
  case WM_DPICHANGED:
    ChangeDpi(LOWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
    return 0;
  case WM_QUERYENDSESSION:
    return TRUE;
  case WM_ENDSESSION:
    if (WParam != 0 && Application != nullptr && Application->MainForm() == &FForm) {
      // Windows ends the process once this returns: shut down in order now.
      Application->EndSession();
    }
    return 0;
  default:
    break;
  }
  return TWin32Control::Message(Msg, WParam, LParam);
}
