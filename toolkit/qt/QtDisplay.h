#pragma once
// Whether Qt can open a display, asked before QApplication is made: Qt
// aborts the process when no platform plugin opens, and a program must be
// able to say so and end on its own terms.

#include <string>

// Why no platform that Qt would try can open, in a few words
// ("cannot open display \":99\""); empty when one can.
std::string DisplayProblem();
