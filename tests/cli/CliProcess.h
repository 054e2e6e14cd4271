#pragma once

// Runs the built velloran-cli as a separate process, feeding its standard
// input and collecting what it writes and how it ends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TCliRun {
  // The exit code, or 128 and the signal's number if a signal ended it.
  int Status = -1;
  std::string Out;
  std::string Err;
};

struct TCliFds {
  // Used instead of a pipe when set; the caller keeps and closes them.
  std::optional<int> Stdin;
  std::optional<int> Stdout;
};

TCliRun RunCli(const std::vector<std::string>& Args, std::string_view Input = {}, TCliFds Fds = {});

// Whether Text can be passed as one argument: no zero byte, and on Windows,
// whose arguments are UTF-16, valid UTF-8.
bool ArgumentCanHold(const std::string& Text);
