#pragma once
// The one place that includes <windows.h>: the Win32 backend includes this
// header instead, so that every file sees the same API set and the
// toolkit's own names (RGB, ANSI_CHARSET, RegisterClass...) stay usable
// beside it.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>

#include "toolkit/WinNames.h"
