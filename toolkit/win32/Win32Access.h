#pragma once
// The window behind a control, for the backend's tests and their driver.

#include "toolkit/Controls.h"
#include "toolkit/win32/Windows.h"

HWND Win32Handle(const TControl& Control);
