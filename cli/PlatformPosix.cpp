#include "cli/Platform.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

void PrepareStandardStreams() {
  // Even when the parent left SIGPIPE ignored.
  std::signal(SIGPIPE, SIG_DFL);
}

std::vector<std::string> ProgramArguments(int Argc, char** Argv) {
  return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
}

bool IsClosedPipe(int Error) {
  return Error == EPIPE;
}

void EndByClosedPipe() {
  // The write found the pipe closed with SIGPIPE blocked: the death it
  // would have brought, once the signal is let through.
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t Pipe;
  sigemptyset(&Pipe);
  sigaddset(&Pipe, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &Pipe, nullptr);
  ::raise(SIGPIPE);
  ::_exit(128 + SIGPIPE);
}
