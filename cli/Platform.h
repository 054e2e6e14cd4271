#pragma once

// What differs between the systems the program runs on: how the standard
// streams are set up for bytes, how the arguments arrive, and what a write
// to a closed pipe does.

#include <string>
#include <vector>

// Makes standard input and output carry bytes unchanged, and a closed pipe
// a write error rather than the end of the process.
void PrepareStandardStreams();

// The arguments after the program's name, in UTF-8.
std::vector<std::string> ProgramArguments(int Argc, char** Argv);

// Called with the error of a failed write: ends the process without a word
// where a closed pipe is no error worth one.
void EndOnClosedPipe(int Error);
