#include "cli/Platform.h"

#include <csignal>

void PrepareStandardStreams() {
  // A closed pipe becomes a write error to report rather than a silent death.
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int Argc, char** Argv) {
  return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
}

void EndOnClosedPipe(int) {}
