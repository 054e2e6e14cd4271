// The backend driver for Win32: input as the system delivers it to the
// windows (mouse messages in client coordinates, characters to the focused
// control), pixels read back from the window's device context.

#include <string>

#include "tests/support/BackendDriver.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Text.h"

namespace {

LPARAM PointParam(POINT At) {
  return MAKELPARAM(WORD(short(At.x)), WORD(short(At.y)));
}

class TWin32Driver : public IBackendDriver {
public:
  bool ShowActive(TCustomForm& Form) override {
    Form.Show();
    HWND Window = Win32Handle(Form);
    return PumpUntil([&] { return GetForegroundWindow() == Window && IsWindowVisible(Window); });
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
    for (const char Key : Text) {
      SendMessageW(Target, WM_CHAR, WPARAM(static_cast<unsigned char>(Key)), 1);
    }
    PumpMessages(0);
  }
  std::string ReadText(TWinControl& Control) override {
    return WideToUtf8(WindowText(Win32Handle(Control)));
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
