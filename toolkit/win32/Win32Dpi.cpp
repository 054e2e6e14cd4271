/*
 * Wraps the per-monitor DPI functions of user32. Each function is looked up by name once, and an
 * older call or value stands in when the running Windows lacks it.
 */
#include "toolkit/win32/Win32Dpi.h"

namespace {

// Looked up at run time: the program still starts on Windows versions
// without them.
template <class F> F User32Function(const char* Name) {
  // GetModuleHandleW does not load the library; if user32 is not loaded, every lookup yields null.
  HMODULE User32 = GetModuleHandleW(L"user32.dll");
  return User32 != nullptr
             ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(User32, Name)))
             : nullptr;
}

} // namespace

void EnablePerMonitorDpi() {
  using TSetContext = BOOL(WINAPI*)(HANDLE);
  // The static lookup runs on the first call only.
  static const auto SetContext = User32Function<TSetContext>("SetProcessDpiAwarenessContext");
  if (SetContext != nullptr) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; fails harmlessly when the
    // manifest has set it already.
    SetContext(reinterpret_cast<HANDLE>(LONG_PTR(-4)));
  }
}

void AdjustWindowRectForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, int Dpi) {
  using TAdjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto Adjust = User32Function<TAdjust>("AdjustWindowRectExForDpi");
  // The older call is used too when the DPI-aware one fails, and it gives the system DPI's frame
  // metrics.
  if (Adjust == nullptr || !Adjust(&Rect, Style, FALSE, ExStyle, UINT(Dpi))) {
    AdjustWindowRectEx(&Rect, Style, FALSE, ExStyle);
  }
}

int WindowDpi(HWND Window) {
  using TGetDpi = UINT(WINAPI*)(HWND);
  static const auto GetDpi = User32Function<TGetDpi>("GetDpiForWindow");
  // A null window or a zero answer falls back to the screen DC's horizontal DPI, and then to
  // LayoutDpi (96).
  if (GetDpi != nullptr && Window != nullptr) {
    if (const UINT Dpi = GetDpi(Window); Dpi != 0) {
      return int(Dpi);
    }
  }
  HDC Screen = GetDC(nullptr);
  const int Dpi = Screen != nullptr ? GetDeviceCaps(Screen, LOGPIXELSX) : 0;
  if (Screen != nullptr) {
    ReleaseDC(nullptr, Screen);
  }
  return Dpi > 0 ? Dpi : LayoutDpi;
}
