#pragma once

// What the command line of velloran-cli asks for.

#include <span>
#include <string>
#include <vector>

enum class TCliAction { Help, Version, Encode, Decode };

struct TCliOptions {
  TCliAction Action = TCliAction::Help;
  bool SpaceAsPlus = true;
  bool Newline = false;
  // With texts the program converts them; without, it converts standard input.
  bool HasTexts = false;
  std::vector<std::string> Texts;
};

struct TCliParse {
  TCliOptions Options;
  // Empty when the command line is valid; otherwise what is wrong with it.
  std::string Error;
};

// Reads the arguments after the program name. Options may stand anywhere
// before "--"; everything after it is text.
TCliParse ParseCommandLine(std::span<const char* const> Args);

// The texts joined by single spaces.
std::string JoinTexts(const std::vector<std::string>& Texts);

// The text that --help prints.
std::string UsageText();
