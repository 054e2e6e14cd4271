#pragma once
// The window behind a control and a timer's system timer, for the
// backend's tests and their driver.

#include "toolkit/Controls.h"
#include "toolkit/win32/Windows.h"

HWND Win32Handle(const TControl& Control);

class TTimer;

// A timer as SetTimer runs it: its id on the timers' window, and the
// countdown that the last SetTimer started (GetTickCount64 at the start).
struct TWin32TimerInfo {
  HWND Window = nullptr;
  UINT_PTR Id = 0;
  bool Running = false;
  unsigned Interval = 0;
  ULONGLONG Started = 0;
};
TWin32TimerInfo Win32TimerInfo(const TTimer& Timer);
