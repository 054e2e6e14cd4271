#pragma once
// The program's modules: each brings its process-wide state up before the
// first window exists and takes it down after the last one is gone.

void InitializeModules();
// Shuts the modules down in the reverse order of their start-up.
void FinalizeModules();
