#pragma once
// Holds the user's input back while something it must follow is still on
// its way (a paste read from another program): keys, typed text and mouse
// buttons are kept, in order, and delivered once nothing holds them any
// more, so that what was typed after Ctrl+V lands after the pasted text.
// The window keeps painting and answering meanwhile.

class TInputHold {
public:
  // Every Hold is ended by one Release; input waits while any is open.
  static void Hold();
  static void Release();
};
