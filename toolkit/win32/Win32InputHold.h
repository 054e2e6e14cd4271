#pragma once
// Holds the user's input back while something it must follow is still on
// its way (a paste read from another program): keys, typed characters and
// mouse buttons are kept in order, each with the keyboard's state at the
// time, and dispatched once nothing holds them any more, so that what was
// typed after Ctrl+V lands after the pasted text. Painting and every other
// message go on meanwhile.

#include <functional>

#include "toolkit/win32/Windows.h"

class TWin32InputHold {
public:
  // Every Hold is ended by one Release; input waits while any is open.
  static void Hold();
  static void Release();
  // Keeps Msg when input is held; true when it did.
  static bool Keep(const MSG& Msg);
  // How the message loop dispatches a message, for the replay.
  static void SetDispatch(std::function<void(MSG&)> Dispatch);
};
