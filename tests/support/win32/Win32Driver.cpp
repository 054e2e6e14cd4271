// The backend driver for Win32: input as the system delivers it to the
// windows (mouse messages in client coordinates, characters to the focused
// control), pixels read back from the window's device context.

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BackendDriver.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Text.h"

namespace {

LPARAM PointParam(POINT At) {
  return MAKELPARAM(WORD(short(At.x)), WORD(short(At.y)));
}

// The top-level windows of this thread (the GUI thread), the system's own
// included.
std::vector<HWND> ThreadWindows() {
  std::vector<HWND> Windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND Window, LPARAM Into) {
        reinterpret_cast<std::vector<HWND>*>(Into)->push_back(Window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&Windows));
  return Windows;
}

std::wstring ClassOf(HWND Window) {
  wchar_t Name[256] = {};
  const int Length = GetClassNameW(Window, Name, 256);
  return std::wstring(Name, Length > 0 ? std::size_t(Length) : 0);
}

// Calls waiting for a window's WM_DESTROY, seen through a hook on the
// thread's sent messages.
std::map<HWND, std::vector<std::function<void()>>>& DestroyWatches() {
  static std::map<HWND, std::vector<std::function<void()>>> Watches;
  return Watches;
}

LRESULT CALLBACK WatchDestroy(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* Sent = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && Sent->message == WM_DESTROY) {
    auto& Watches = DestroyWatches();
    if (auto Found = Watches.find(Sent->hwnd); Found != Watches.end()) {
      const std::vector<std::function<void()>> Calls = std::move(Found->second);
      Watches.erase(Found);
      for (const auto& Call : Calls) {
        Call();
      }
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Calls posted to the event loop: a one-shot thread timer each, which the
// loop's DispatchMessageW runs.
std::map<UINT_PTR, std::function<void()>>& Posted() {
  static std::map<UINT_PTR, std::function<void()>> Calls;
  return Calls;
}

void CALLBACK RunPosted(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  auto Found = Posted().find(Id);
  if (Found != Posted().end()) {
    const std::function<void()> Act = std::move(Found->second);
    Posted().erase(Found);
    Act();
  }
}

class TWin32Driver : public IBackendDriver {
public:
  // Active, and still so a moment later: under Wine the window manager's
  // focus events come after the system's own activation, and one that is
  // late would take the activation back from a window shown next.
  bool WaitUntilActive(TCustomForm& Form) override {
    ULONGLONG ActiveSince = 0;
    return PumpUntil([&] {
      if (!IsActive(Form)) {
        ActiveSince = 0;
        return false;
      }
      const ULONGLONG Now = GetTickCount64();
      if (ActiveSince == 0) {
        ActiveSince = Now;
      }
      return Now - ActiveSince >= 100;
    });
  }
  bool IsActive(TCustomForm& Form) override {
    HWND Window = Win32Handle(Form);
    return GetForegroundWindow() == Window && IsWindowVisible(Window);
  }
  void Activate(TCustomForm& Form) override {
    SetForegroundWindow(Win32Handle(Form));
    PumpMessages(0);
  }
  bool IsShown(TControl& Control) override {
    return IsWindowVisible(Win32Handle(Control)) != FALSE;
  }
  std::uintptr_t WindowId(TCustomForm& Form) override {
    return reinterpret_cast<std::uintptr_t>(Win32Handle(Form));
  }
  void ResizeInside(TCustomForm& Form, int Width, int Height) override {
    HWND Window = Win32Handle(Form);
    // The frame of this window's style around an inside of that size (the
    // scroll bars lie inside).
    RECT Outer{0, 0, Width, Height};
    AdjustWindowRectEx(&Outer, DWORD(GetWindowLongPtrW(Window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(Window, GWL_EXSTYLE)));
    SetWindowPos(Window, nullptr, 0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages(0);
  }
  void CloseBox(TCustomForm& Form) override {
    SendMessageW(Win32Handle(Form), WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages(0);
  }
  std::vector<int> IconSizes(TCustomForm& Form) override {
    std::vector<int> Sizes;
    for (const WPARAM Which : {ICON_SMALL, ICON_BIG}) {
      auto Icon = reinterpret_cast<HICON>(SendMessageW(Win32Handle(Form), WM_GETICON, Which, 0));
      ICONINFO Info{};
      if (Icon == nullptr || !GetIconInfo(Icon, &Info)) {
        continue;
      }
      BITMAP Colour{};
      if (Info.hbmColor != nullptr && GetObjectW(Info.hbmColor, sizeof(Colour), &Colour) != 0 &&
          Colour.bmWidth == Colour.bmHeight) {
        Sizes.push_back(Colour.bmWidth);
      }
      DeleteObject(Info.hbmColor);
      DeleteObject(Info.hbmMask);
    }
    return Sizes;
  }
  void WhenDestroyed(TControl& Control, std::function<void()> Done) override {
    static HHOOK Hook =
        SetWindowsHookExW(WH_CALLWNDPROC, WatchDestroy, nullptr, GetCurrentThreadId());
    (void)Hook;
    DestroyWatches()[Win32Handle(Control)].push_back(std::move(Done));
  }
  // Ours are of our window classes, less the hidden application window
  // that lives as long as the process.
  int WindowCount() override {
    int Count = 0;
    for (HWND Window : ThreadWindows()) {
      const std::wstring Class = ClassOf(Window);
      if (Class.starts_with(L"Velloran") && Class != L"VelloranApplication") {
        ++Count;
      }
    }
    return Count;
  }

  void PressAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    Send(Control, X, Y, Button, true, false);
  }
  void ReleaseAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    Send(Control, X, Y, Button, false, false);
  }
  void DoubleClickAt(TControl& Control, int X, int Y) override {
    Send(Control, X, Y, mbLeft, true, false);
    Send(Control, X, Y, mbLeft, false, false);
    Send(Control, X, Y, mbLeft, true, true);
    Send(Control, X, Y, mbLeft, false, false);
  }

  void TypeText(TWinControl& Control, const std::string& Text) override {
    HWND Target = Win32Handle(Control);
    SetFocus(Target);
    PumpMessages(0);
    // One WM_CHAR per UTF-16 unit, as a Unicode window gets them.
    std::wstring Chars(Text.size(), L'\0');
    Chars.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()),
                                                 Chars.data(), int(Chars.size()))));
    for (const wchar_t Char : Chars) {
      SendMessageW(Target, WM_CHAR, WPARAM(Char), 1);
    }
    PumpMessages(0);
  }
  void PressKey(TWinControl& Control, TShortCut Key) override {
    // Shift and Ctrl as the key state says them, Alt also in the message,
    // as the system sets both for keyboard input.
    BYTE Before[256] = {};
    GetKeyboardState(Before);
    BYTE Held[256] = {};
    std::copy(std::begin(Before), std::end(Before), std::begin(Held));
    const bool Alt = (Key & scAlt) != 0;
    Held[VK_SHIFT] = (Key & scShift) != 0 ? 0x80 : 0;
    Held[VK_CONTROL] = (Key & scCtrl) != 0 ? 0x80 : 0;
    Held[VK_MENU] = Alt ? 0x80 : 0;
    SetKeyboardState(Held);
    const WPARAM Code = Key & 0xFF;
    const LPARAM Scan = LPARAM(MapVirtualKeyW(UINT(Code), MAPVK_VK_TO_VSC)) << 16;
    const LPARAM Context = Alt ? LPARAM(KF_ALTDOWN) << 16 : 0;
    HWND Target = Win32Handle(Control);
    PostMessageW(Target, Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, Code, 1 | Scan | Context);
    PostMessageW(Target, Alt ? WM_SYSKEYUP : WM_KEYUP, Code,
                 LPARAM(1 | Scan | Context | (LPARAM(3) << 30)));
    PumpMessages(0);
    SetKeyboardState(Before);
  }
  TPoint CharPoint(TWinControl& Control, int Pos) override {
    HWND Window = Win32Handle(Control);
    const auto At = DWORD(SendMessageW(Window, EM_POSFROMCHAR, WPARAM(Pos), 0));
    TEXTMETRICW Metrics{};
    HDC Dc = GetDC(Window);
    HGDIOBJ Old =
        SelectObject(Dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Window, WM_GETFONT, 0, 0)));
    GetTextMetricsW(Dc, &Metrics);
    SelectObject(Dc, Old);
    ReleaseDC(Window, Dc);
    return {short(LOWORD(At)), short(HIWORD(At)) + int(Metrics.tmHeight / 2)};
  }
  std::pair<int, int> SelectionOf(TWinControl& Control) override {
    DWORD Start = 0;
    DWORD End = 0;
    SendMessageW(Win32Handle(Control), EM_GETSEL, WPARAM(&Start), LPARAM(&End));
    return {int(Start), int(End)};
  }
  std::string ReadText(TWinControl& Control) override {
    return WideToUtf8(WindowText(Win32Handle(Control)));
  }
  int RowsOfLine(TWinControl& Control, int Line) override {
    HWND Window = Win32Handle(Control);
    // The rows between the first character of the line and that of the
    // next one, as the control wraps them.
    const std::wstring Text = WindowText(Window);
    std::size_t Start = 0;
    for (int I = 0; I < Line; ++I) {
      const std::size_t Break = Text.find(L"\r\n", Start);
      if (Break == std::wstring::npos) {
        return 0;
      }
      Start = Break + 2;
    }
    const LRESULT First = SendMessageW(Window, EM_LINEFROMCHAR, Start, 0);
    const std::size_t Break = Text.find(L"\r\n", Start);
    if (Break == std::wstring::npos) {
      return int(SendMessageW(Window, EM_GETLINECOUNT, 0, 0) - First);
    }
    return int(SendMessageW(Window, EM_LINEFROMCHAR, Break + 2, 0) - First);
  }
  std::string ReadClipboard() override {
    std::wstring Chars;
    for (int Try = 0; Try < 10; ++Try) {
      if (OpenClipboard(nullptr)) {
        if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
          if (const auto* Locked = static_cast<const wchar_t*>(GlobalLock(Data))) {
            Chars = Locked;
            GlobalUnlock(Data);
          }
        }
        CloseClipboard();
        break;
      }
      Sleep(10);
    }
    return WideToUtf8(Chars);
  }

  TNativeTimer NativeTimer(TTimer& Timer) override {
    const TWin32TimerInfo Info = Win32TimerInfo(Timer);
    if (!Info.Running || Info.Interval == 0) {
      return {false, Info.Interval, -1};
    }
    // SetTimer's countdown starts afresh at every tick.
    const ULONGLONG Gone = (GetTickCount64() - Info.Started) % Info.Interval;
    return {true, Info.Interval, int(Info.Interval - Gone)};
  }
  void Tick(TTimer& Timer) override {
    const TWin32TimerInfo Info = Win32TimerInfo(Timer);
    SendMessageW(Info.Window, WM_TIMER, Info.Id, 0);
  }

  void Post(std::function<void()> Act) override {
    const UINT_PTR Id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, RunPosted);
    Posted()[Id] = std::move(Act);
  }
  // Windows asks every top-level window whether the session may end, then
  // tells them that it does.
  void EndSession() override {
    const std::vector<HWND> Windows = ThreadWindows();
    bool Agreed = true;
    for (HWND Window : Windows) {
      if (IsWindow(Window) && !SendMessageW(Window, WM_QUERYENDSESSION, 0, 0)) {
        Agreed = false;
      }
    }
    for (HWND Window : Windows) {
      if (IsWindow(Window)) {
        SendMessageW(Window, WM_ENDSESSION, Agreed, 0);
      }
    }
  }

  TBitmap GrabPixels(TCustomForm& Form) override {
    PumpMessages(0);
    HWND Window = Win32Handle(Form);
    UpdateWindow(Window);
    RECT Client{};
    GetClientRect(Window, &Client);
    const int Width = Client.right;
    const int Height = Client.bottom;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HDC Screen = GetDC(Window);
    HDC Memory = CreateCompatibleDC(Screen);
    HBITMAP Section = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HGDIOBJ Old = SelectObject(Memory, Section);
    // What the window shows, its children included.
    BitBlt(Memory, 0, 0, Width, Height, Screen, 0, 0, SRCCOPY);
    GdiFlush();
    TBitmap Bitmap;
    Bitmap.SetSize(Width, Height);
    const auto* Pixels = static_cast<const std::uint32_t*>(Bits);
    for (int Y = 0; Y < Height; ++Y) {
      for (int X = 0; X < Width; ++X) {
        Bitmap.SetPixel(X, Y,
                        Pixels[std::size_t(Y) * std::size_t(Width) + std::size_t(X)] | 0xFF000000u);
      }
    }
    SelectObject(Memory, Old);
    DeleteObject(Section);
    DeleteDC(Memory);
    ReleaseDC(Window, Screen);
    return Bitmap;
  }

  void PumpMessages(unsigned Ms) override {
    const ULONGLONG Start = GetTickCount64();
    do {
      if (Application != nullptr) {
        Application->ProcessMessages();
      }
      if (Ms > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      }
    } while (GetTickCount64() - Start < Ms);
  }

private:
  // A mouse message as the system sends it: to the window that has the
  // capture, else to the control's window, in that window's coordinates.
  void Send(TControl& Control, int X, int Y, TMouseButton Button, bool Down, bool Double) {
    HWND Own = Win32Handle(Control);
    POINT At{X, Y};
    HWND Target = GetCapture() != nullptr ? GetCapture() : Own;
    MapWindowPoints(Own, Target, &At, 1);
    UINT Msg = 0;
    WPARAM Keys = 0;
    switch (Button) {
    case mbRight:
      Msg = Down ? (Double ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
      Keys = Down ? MK_RBUTTON : 0;
      break;
    case mbMiddle:
      Msg = Down ? (Double ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
      Keys = Down ? MK_MBUTTON : 0;
      break;
    default:
      Msg = Down ? (Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
      Keys = Down ? MK_LBUTTON : 0;
      break;
    }
    SendMessageW(Target, Msg, Keys, PointParam(At));
    PumpMessages(0);
  }
};

} // namespace

IBackendDriver& Driver() {
  static TWin32Driver Instance;
  return Instance;
}
