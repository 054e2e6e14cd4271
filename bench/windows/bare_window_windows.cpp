// The yardstick for start-up on Windows: a bare Win32 window with the main
// window's client size and place, painted with the dialog colour. With
// --text it also draws one line in a font of its own: the share of the
// start-up that goes to the system's font machinery, which a window that
// draws no text never starts.
#include <windows.h>

#include <cwchar>

namespace {

bool DrawsText = false;

LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_PAINT && DrawsText) {
    PAINTSTRUCT Paint;
    HDC Dc = BeginPaint(Window, &Paint);
    HFONT Font = CreateFontW(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             0, L"Verdana");
    HGDIOBJ Old = SelectObject(Dc, Font);
    TextOutW(Dc, 5, 5, L"Source URL", 10);
    SelectObject(Dc, Old);
    DeleteObject(Font);
    EndPaint(Window, &Paint);
    return 0;
  }
  if (Msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, LPWSTR CommandLine, int Show) {
  DrawsText = std::wcsstr(CommandLine, L"--text") != nullptr;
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
