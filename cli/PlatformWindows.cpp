#include "cli/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

void PrepareStandardStreams() {
  // Text mode would stop reading at 0x1A and write every LF as CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The narrow arguments went through the ANSI code page; the wide ones
  // are what was typed.
  int Count = 0;
  LPWSTR* Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
  std::vector<std::string> Arguments;
  for (int I = 1; Wide != nullptr && I < Count; ++I) {
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Wide[I], -1, nullptr, 0, nullptr, nullptr);
    std::string Text(Size > 0 ? std::size_t(Size) : 1u, '\0');
    WideCharToMultiByte(CP_UTF8, 0, Wide[I], -1, Text.data(), Size, nullptr, nullptr);
    Text.resize(Text.size() - 1);
    Arguments.push_back(std::move(Text));
  }
  LocalFree(Wide);
  return Arguments;
}

bool IsClosedPipe(int Error) {
  // The reader has gone: ERROR_NO_DATA or ERROR_BROKEN_PIPE underneath.
  return Error == EPIPE || GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE;
}

void EndByClosedPipe() {
  // As a process ended by SIGPIPE elsewhere: quietly, with a failure.
  std::_Exit(1);
}
