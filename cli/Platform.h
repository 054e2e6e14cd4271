#pragma once

// What differs between the systems the program runs on: how the standard
// streams are set up for bytes, how the arguments arrive, and what a write
// to a closed pipe does.

#include <string>
#include <vector>

// Makes standard input and output carry bytes unchanged, and a closed pipe
// the end of the process, quietly, as it ends cat and the rest of a
// pipeline's tools.
void PrepareStandardStreams();

// The arguments after the program's name, in UTF-8.
std::vector<std::string> ProgramArguments(int Argc, char** Argv);

// Whether a failed write's error means the reader has gone.
bool IsClosedPipe(int Error);

// Ends the process as a closed pipe ends a pipeline's tools: without a word.
[[noreturn]] void EndByClosedPipe();
