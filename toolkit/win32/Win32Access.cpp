/*
 * Finds the window handle behind a control, or null when it has none.
 */
#include "toolkit/win32/Win32Access.h"

#include "toolkit/win32/Win32Control.h"

HWND Win32Handle(const TControl& Control) {
  const TWin32Control* Impl = TWin32Control::Of(Control);
  return Impl != nullptr ? Impl->Handle() : nullptr;
}
