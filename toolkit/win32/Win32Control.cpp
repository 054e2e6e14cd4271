/*
 * Binds each neutral TControl to a Win32 window. Attach stores the implementation in a window
 * property and, for native controls, subclasses the window so that their messages reach Message
 * before the saved native procedure. VelloranWindowProc and NativeProc both find the
 * implementation through FromHandle and call Message, which answers colour, accessibility and
 * cursor requests and passes everything else to Default. HandleChange applies control changes to
 * the window, converting layout pixels to device pixels at the holding form's DPI. Bounds and
 * visibility changes then tell the form to lay out again. The hidden application window parents
 * windows that have no parent yet and runs steps posted from other threads.
 */
#include "toolkit/win32/Win32Control.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "toolkit/Forms.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32Dpi.h"

namespace {

// Name of the window property holding the TWin32Control pointer: Attach sets it, the destructor
// removes it and FromHandle reads it.
constexpr const wchar_t* ControlProperty = L"VelloranControl";

// Maps a button's down, double-click or up message to that button; nullopt for every other
// message, which is how ForwardMouse tells mouse button messages from the rest.
std::optional<TMouseButton> ButtonOf(UINT Msg) {
  switch (Msg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_LBUTTONUP:
    return mbLeft;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_RBUTTONUP:
    return mbRight;
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
  case WM_MBUTTONUP:
    return mbMiddle;
  default:
    return std::nullopt;
  }
}

// Alt has no MK_ flag in a mouse message's WParam, so it is read from the keyboard state, where a
// negative value means the key is down.
TShiftState ShiftOf(WPARAM Keys) {
  TShiftState Shift;
  if (Keys & MK_SHIFT) {
    Shift.insert(ssShift);
  }
  if (Keys & MK_CONTROL) {
    Shift.insert(ssCtrl);
  }
  if (GetKeyState(VK_MENU) < 0) {
    Shift.insert(ssAlt);
  }
  if (Keys & MK_LBUTTON) {
    Shift.insert(ssLeft);
  }
  if (Keys & MK_RBUTTON) {
    Shift.insert(ssRight);
  }
  if (Keys & MK_MBUTTON) {
    Shift.insert(ssMiddle);
  }
  return Shift;
}

} // namespace

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

// If the class already exists for this instance, Name is returned without registering again, so
// callers may ask on every window creation.
const wchar_t* WindowClass(const wchar_t* Name, UINT Style, HBRUSH Background) {
  WNDCLASSEXW Class{};
  if (GetClassInfoExW(Instance(), Name, &Class)) {
    return Name;
  }
  Class.cbSize = sizeof(Class);
  Class.style = Style;
  Class.lpfnWndProc = VelloranWindowProc;
  Class.hInstance = Instance();
  Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  Class.hbrBackground = Background;
  Class.lpszClassName = Name;
  RegisterClassExW(&Class);
  return Name;
}

// Function-local static: the window is created on the first call only and is never shown here.
HWND ApplicationWindow() {
  static HWND Handle = CreateWindowExW(0, WindowClass(L"VelloranApplication", 0), L"", WS_POPUP, 0,
                                       0, 0, 0, nullptr, nullptr, Instance(), nullptr);
  return Handle;
}

// Windows starts at zero size under the application window; WS_CLIPSIBLINGS keeps overlapping
// siblings from painting over each other.
HWND CreateChild(const wchar_t* ClassName, DWORD Style, DWORD ExStyle) {
  return CreateWindowExW(ExStyle, ClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | Style, 0, 0, 0, 0,
                         ApplicationWindow(), nullptr, Instance(), nullptr);
}

namespace {
// A step posted to the application window; its LParam owns the step.
constexpr UINT WM_POSTEDSTEP = WM_APP + 0x100;
bool BusyCursor = false;
} // namespace

void PostToApplication(std::function<void()> Step) {
  // The step moves to the heap so that a pointer fits in LPARAM; the message then owns it, and
  // VelloranWindowProc deletes it after running it.
  auto* Owned = new std::function<void()>(std::move(Step));
  if (!PostMessageW(ApplicationWindow(), WM_POSTEDSTEP, 0, reinterpret_cast<LPARAM>(Owned))) {
    // A failed post means the message never arrives, so the step is freed here and never runs.
    delete Owned;
  }
}

bool ShowsBusyCursor() {
  return BusyCursor;
}

void SetShowsBusyCursor(bool On) {
  BusyCursor = On;
  // The pointer shows the change at once, not at its next move.
  POINT At{};
  // Windows sends WM_SETCURSOR only when the mouse moves. Sending one by hand to the window under
  // the pointer, with the hit-test code that window reports for the point, applies the new cursor
  // now. Only windows of the calling thread get these messages.
  if (GetCursorPos(&At)) {
    HWND Under = WindowFromPoint(At);
    if (Under != nullptr && GetWindowThreadProcessId(Under, nullptr) == GetCurrentThreadId()) {
      SendMessageW(
          Under, WM_SETCURSOR, reinterpret_cast<WPARAM>(Under),
          MAKELPARAM(SendMessageW(Under, WM_NCHITTEST, 0, MAKELPARAM(At.x, At.y)), WM_MOUSEMOVE));
    }
  }
}

LRESULT CALLBACK VelloranWindowProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_POSTEDSTEP) {
    // The unique_ptr deletes the step after it runs, even if it throws.
    std::unique_ptr<std::function<void()>> Step(reinterpret_cast<std::function<void()>*>(LParam));
    (*Step)();
    return 0;
  }
  // Messages that arrive before Attach sets the property, such as those sent during
  // CreateWindowExW, get the default procedure.
  if (TWin32Control* Control = TWin32Control::FromHandle(Handle)) {
    return Control->Message(Msg, WParam, LParam);
  }
  return DefWindowProcW(Handle, Msg, WParam, LParam);
}

TWin32Control::TWin32Control(TControl& Control) : FControl(Control) {}

// The property is removed first, so later messages no longer reach this object. The native
// procedure is restored before DestroyWindow so that a subclassed control handles its own
// destruction messages.
TWin32Control::~TWin32Control() {
  if (FHandle != nullptr) {
    RemovePropW(FHandle, ControlProperty);
    if (FNativeProc != nullptr) {
      SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FNativeProc));
    }
    DestroyWindow(FHandle);
  }
}

// Windows of our classes already run VelloranWindowProc. Only foreign classes such as EDIT are
// subclassed, and FNativeProc keeps their procedure for Default.
void TWin32Control::Attach(HWND Handle) {
  FHandle = Handle;
  SetPropW(Handle, ControlProperty, this);
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Handle, GWLP_WNDPROC)) != VelloranWindowProc) {
    FNativeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NativeProc)));
  }
}

LRESULT CALLBACK TWin32Control::NativeProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (TWin32Control* Control = FromHandle(Handle)) {
    return Control->Message(Msg, WParam, LParam);
  }
  return DefWindowProcW(Handle, Msg, WParam, LParam);
}

// Null when the control has no implementation or its implementation is not a Win32 one.
TWin32Control* TWin32Control::Of(const TControl& Control) {
  return dynamic_cast<TWin32Control*>(Control.Impl());
}

TWin32Control* TWin32Control::FromHandle(HWND Handle) {
  return Handle != nullptr ? static_cast<TWin32Control*>(GetPropW(Handle, ControlProperty))
                           : nullptr;
}

LRESULT TWin32Control::Default(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (FNativeProc != nullptr) {
    return CallWindowProcW(FNativeProc, FHandle, Msg, WParam, LParam);
  }
  return DefWindowProcW(FHandle, Msg, WParam, LParam);
}

// The parent gets WM_CTLCOLOR* with the child's HWND in LParam and its DC in WParam. Returning the
// child's brush gives that child its own colours; a null brush falls through to Default.
LRESULT TWin32Control::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
    if (TWin32Control* Child = FromHandle(reinterpret_cast<HWND>(LParam))) {
      if (HBRUSH Brush = Child->ControlColors(reinterpret_cast<HDC>(WParam))) {
        return reinterpret_cast<LRESULT>(Brush);
      }
    }
    break;
  case WM_GETOBJECT:
    // Screen readers ask each control's window for its object.
    if (LRESULT Object = 0; AnswerGetObject(*this, WParam, LParam, Object)) {
      return Object;
    }
    break;
  case WM_SETCURSOR:
    // While a request works, the arrow with the hourglass: the window
    // still answers. The hand over any control that asks for it; the
    // class's cursor otherwise.
    if (LOWORD(LParam) == HTCLIENT && ShowsBusyCursor()) {
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING)));
      return TRUE;
    }
    if (LOWORD(LParam) == HTCLIENT && FControl.Cursor() == crHandPoint) {
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
      return TRUE;
    }
    break;
  default:
    break;
  }
  return Default(Msg, WParam, LParam);
}

// LParam carries signed 16-bit coordinates; the short casts keep positions left of or above the
// window negative. They are then scaled to layout pixels: at 144 DPI, device x 150 becomes
// MulDiv(150, 96, 144) = 100.
bool TWin32Control::ForwardMouse(UINT Msg, WPARAM WParam, LPARAM LParam) {
  const auto Button = ButtonOf(Msg);
  if (!Button) {
    return false;
  }
  const int X = ToLayout(short(LOWORD(LParam)));
  const int Y = ToLayout(short(HIWORD(LParam)));
  switch (Msg) {
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP:
    FControl.DoMouseUp(*Button, ShiftOf(WParam), X, Y);
    break;
  default:
    // Down and double-click share DoMouseDown; the last argument is true only for the three
    // double-click messages.
    FControl.DoMouseDown(*Button, ShiftOf(WParam), X, Y,
                         Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK ||
                             Msg == WM_MBUTTONDBLCLK);
    break;
  }
  return true;
}

// Walks up from the control itself, so a form is its own holder. Returns null when no ancestor is
// a form or that form has no Win32 implementation.
TWin32Control* TWin32Control::Holder() const {
  for (const TControl* Control = &FControl; Control != nullptr; Control = Control->Parent()) {
    if (dynamic_cast<const TCustomForm*>(Control) != nullptr) {
      return Of(*Control);
    }
  }
  return nullptr;
}

void TWin32Control::HandleChange(TControlChange Change) {
  // Changes made before the window exists are dropped.
  if (FHandle == nullptr) {
    return;
  }
  switch (Change) {
  case ccBounds:
    ApplyBounds();
    break;
  case ccVisible:
    ApplyVisible();
    break;
  case ccParent:
    ApplyParent();
    break;
  case ccAppearance:
    // Appearance changes may include TabStop, so the style bit is re-applied with the rest.
    ApplyTabStop();
    ApplyAppearance();
    break;
  case ccTabOrder:
    if (TWin32Control* Form = Holder()) {
      Form->TabOrderChanged();
    }
    break;
  }
}

void TWin32Control::ApplyTabStop() {
  const auto* Win = dynamic_cast<const TWinControl*>(&FControl);
  const LONG_PTR Style = GetWindowLongPtrW(FHandle, GWL_STYLE);
  // WS_TABSTOP only for a TWinControl that takes focus and has TabStop set; in every other case
  // the bit is cleared.
  const bool Stop = Win != nullptr && TakesFocus() && Win->TabStop();
  SetWindowLongPtrW(FHandle, GWL_STYLE, Stop ? (Style | WS_TABSTOP) : (Style & ~WS_TABSTOP));
}

void TWin32Control::ApplyBounds() {
  // On a scrolled form, the control's place moves with the scrolled area.
  int Left = ToDevice(FControl.Left());
  int Top = ToDevice(FControl.Top());
  // Only a form parent's scroll offset is subtracted. Example at 144 DPI: Left 100 becomes 150
  // device pixels, and with the form scrolled by 30 the window lands at 120.
  if (FControl.Parent() != nullptr && dynamic_cast<TCustomForm*>(FControl.Parent()) != nullptr) {
    if (TWin32Control* Form = Of(*FControl.Parent())) {
      Left -= GetScrollPos(Form->Handle(), SB_HORZ);
      Top -= GetScrollPos(Form->Handle(), SB_VERT);
    }
  }
  // Negative sizes are clamped to zero.
  SetWindowPos(FHandle, nullptr, Left, Top, std::max(0, ToDevice(FControl.Width())),
               std::max(0, ToDevice(FControl.Height())), SWP_NOZORDER | SWP_NOACTIVATE);
  // A form's own bounds change does not notify itself.
  if (TWin32Control* Form = Holder(); Form != nullptr && Form != this) {
    Form->ControlsChanged();
  }
}

void TWin32Control::ApplyVisible() {
  // A control without a parent stays hidden even when Visible; SW_SHOWNA shows it without
  // activating it.
  ShowWindow(FHandle, FControl.Visible() && FControl.Parent() != nullptr ? SW_SHOWNA : SW_HIDE);
  if (TWin32Control* Form = Holder(); Form != nullptr && Form != this) {
    Form->ControlsChanged();
  }
}

// Without a parent implementation the window goes back to the application window. Stacking, place
// and visibility all depend on the parent, so they are re-applied afterwards.
void TWin32Control::ApplyParent() {
  HWND Area = ApplicationWindow();
  if (FControl.Parent() != nullptr) {
    if (TWin32Control* Parent = Of(*FControl.Parent())) {
      Area = Parent->Handle();
    }
  }
  if (GetParent(FHandle) != Area) {
    SetParent(FHandle, Area);
  }
  Restack();
  ApplyBounds();
  ApplyVisible();
}

void TWin32Control::Restack() {
  if (Windowed()) {
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  // A graphic control goes below the windowed ones of its parent.
  SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Control::ApplyFont() {
  // The font is rebuilt at the current DPI and sent with redraw requested.
  FFont.Reset(CreateFontOf(*FControl.Font(), Dpi()));
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), TRUE);
}

// A control inside a form uses the form's DPI, so all controls of a form scale alike. Forms, and
// controls outside any form, ask Windows.
int TWin32Control::Dpi() const {
  if (TWin32Control* Form = Holder(); Form != nullptr && Form != this) {
    return Form->Dpi();
  }
  return WindowDpi(FHandle);
}

void TWin32Control::DpiChanged() {
  ApplyBounds();
  // A font is created only for windows that had one applied before.
  if (FFont.Get() != nullptr) {
    ApplyFont();
  }
  InvalidateRect(FHandle, nullptr, TRUE);
}

int TWin32Control::ToDevice(int Layout) const {
  // Example: ToDevice(100) at 120 DPI is MulDiv(100, 120, 96) = 125.
  return ::ToDevice(Layout, Dpi());
}

int TWin32Control::ToLayout(int Device) const {
  return ::ToLayout(Device, Dpi());
}
