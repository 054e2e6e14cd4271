#pragma once
// Whether Qt can open a display, asked before QApplication is made: Qt
// aborts the process when no platform plugin opens, and a program must be
// able to say so and end on its own terms.

#include <string>

struct TDisplayChoice {
  // The QT_QPA_PLATFORM entry to start Qt with (options kept), when one
  // opens.
  std::string Platform;
  // Otherwise why not, in a few words, for the platform the session
  // wanted first ("cannot open display \":99\"").
  std::string Problem;
};

// The first platform that Qt would try and that opens here. Qt itself, given
// a list, aborts the process at the first entry that fails to open.
TDisplayChoice ChooseDisplay();
