#pragma once
// The program entry's steps: module start-up, the two windows, the event
// loop, and shutdown in reverse. Returns the exit code: 0 after a normal
// end, 1 after a start-up failure.

int RunProgram();
