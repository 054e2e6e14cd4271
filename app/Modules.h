#pragma once
// The program's modules: each brings its process-wide state up before the
// first window exists and takes it down after the last one is gone.

#include <string>

// Starts the modules in dependency order; a module whose start-up fails
// raises, and the ones before it stay started.
void InitializeModules();
// Shuts the started modules down in the reverse order of their start-up.
void FinalizeModules();

// The running program file's name.
std::string ProgramFileName();
