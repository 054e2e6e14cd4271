#pragma once
// What screen readers see of our controls on Windows (MSAA): each control's
// window answers WM_GETOBJECT with an IAccessible built from the neutral
// accessibility data (Accessibility.h), and the controls raise the
// WinEvents that readers listen for. The COM and oleacc libraries are
// loaded only when a reader first asks, so a program that no reader
// watches never loads them.

#include "toolkit/win32/Windows.h"

class TWin32Control;

// The longest value of a text view that is handed over, in UTF-16 units: a
// text of many megabytes would be copied whole at every question. A longer
// text reads as its first units followed by an ellipsis (U+2026).
inline constexpr int AccessibleValueLimit = 65536;

// WM_GETOBJECT for Control's window: our object for OBJID_CLIENT; false
// leaves the message to the default (forms keep Windows' own objects).
bool AnswerGetObject(TWin32Control& Control, WPARAM WParam, LPARAM LParam, LRESULT& Result);
// Control's caption may have changed: a live one is announced when it did
// (a status line that shows or clears its message).
void AccessibleCaptionChanged(TWin32Control& Control);
// A text view's text changed.
void AccessibleTextChanged(HWND Window);
// A text view's caret or selection may have moved.
void AccessibleCaretMoved(HWND Window);
