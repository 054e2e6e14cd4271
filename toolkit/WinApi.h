#pragma once
// The few window-system calls that program code makes on a window handle.

#include "toolkit/Types.h"

struct HWND__;
using HWND = HWND__*;

// Asks for a repaint of Rect (nullptr: the whole client area) of the window;
// bErase false leaves the background as it is, for a painter that covers it.
bool InvalidateRect(HWND hWnd, const TRect* Rect, bool bErase);
