#pragma once
// Screen resolution. Layouts are in pixels at 96 dots per inch; on a finer
// screen the backend scales what it places and draws, and scales the mouse
// back, so the neutral layer sees layout pixels only.

#include "toolkit/win32/Windows.h"

inline constexpr int LayoutDpi = 96;

// Declares the process aware of each monitor's resolution, as the program's
// manifest does (test programs have none); Windows before 10 keep theirs.
void EnablePerMonitorDpi();
// The resolution of Window's monitor, or the system's.
int WindowDpi(HWND Window);
// AdjustWindowRectEx with the frame metrics of Dpi where Windows has them.
void AdjustWindowRectForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, int Dpi);

// Layout pixels to device pixels at Dpi and back, rounded; never overflows.
inline int ToDevice(int Layout, int Dpi) {
  return Dpi == LayoutDpi ? Layout : MulDiv(Layout, Dpi, LayoutDpi);
}
inline int ToLayout(int Device, int Dpi) {
  return Dpi == LayoutDpi ? Device : MulDiv(Device, LayoutDpi, Dpi);
}
