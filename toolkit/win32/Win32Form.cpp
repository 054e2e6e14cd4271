#include "toolkit/win32/Win32Form.h"

#include <algorithm>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/win32/Win32Canvas.h"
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

// The form's windowed controls, depth first in tab order.
void CollectTabOrder(const TWinControl& Parent, std::vector<HWND>& Result) {
  for (TWinControl* Control : Parent.TabList()) {
    if (TWin32Control* Impl = TWin32Control::Of(*Control); Impl != nullptr) {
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
  return Client.right;
}

int TWin32Form::ClientHeight() const {
  RECT Client{};
  GetClientRect(Handle(), &Client);
  return Client.bottom;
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
  // Windows tabs through the children in their z-order.
  std::vector<HWND> Order;
  CollectTabOrder(FForm, Order);
  HWND After = HWND_TOP;
  for (HWND Child : Order) {
    SetWindowPos(Child, After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    After = Child;
  }
}

void TWin32Form::ApplyAppearance() {
  SetWindowTextW(Handle(), ToWide(FForm.Caption()).c_str());
  InvalidateClient(true);
}

void TWin32Form::ApplyBounds() {
  // Width and Height are the outer size of the standard frame; the client
  // area inside keeps the size that leaves, whatever frame this Windows
  // version draws.
  RECT Outer{0, 0, std::max(1, FForm.Width() - TCustomForm::FrameWidth),
             std::max(1, FForm.Height() - TCustomForm::FrameHeight)};
  AdjustWindowRectEx(&Outer, FormStyle, FALSE, FormExStyle);
  FApplyingBounds = true;
  SetWindowPos(Handle(), nullptr, FForm.Left(), FForm.Top(), Outer.right - Outer.left,
               Outer.bottom - Outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FApplyingBounds = false;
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
  TabOrderChanged();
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

void TWin32Form::Resized() {
  if (!FApplyingBounds && !IsIconic(Handle())) {
    // Resized by the user: the outer size follows.
    FApplyingBounds = true;
    RECT Window{};
    GetWindowRect(Handle(), &Window);
    FForm.SetBounds(Window.left, Window.top, ClientWidth() + TCustomForm::FrameWidth,
                    ClientHeight() + TCustomForm::FrameHeight);
    FApplyingBounds = false;
  }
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
  TWin32Canvas Canvas(Dc);
  if (Erase) {
    Canvas.FillRect(
        TRect{Paint.rcPaint.left, Paint.rcPaint.top, Paint.rcPaint.right, Paint.rcPaint.bottom},
        FForm.Color());
  }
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
