// The yardstick for start-up on Windows: a bare Win32 window with the main
// window's client size and place, painted with the dialog colour.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, LPWSTR, int Show) {
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  Class.lpfnWndProc = WindowProc;
  Class.hInstance = Instance;
  Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  Class.lpszClassName = L"Bare";
  RegisterClassExW(&Class);
  RECT Outer{0, 0, 457, 154};
  AdjustWindowRectEx(&Outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND Window =
      CreateWindowExW(0, L"Bare", L"Bare", WS_OVERLAPPEDWINDOW, 188, 216, Outer.right - Outer.left,
                      Outer.bottom - Outer.top, nullptr, nullptr, Instance, nullptr);
  ShowWindow(Window, Show);
  UpdateWindow(Window);
  MSG Message;
  while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
  }
  return int(Message.wParam);
}
