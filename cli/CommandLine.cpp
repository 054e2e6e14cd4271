/*
 * Turns the argument list into options or an error message, and supplies the joined text and the
 * help text. ParseCommandLine makes one pass: the first non-option word is the command, later ones
 * are texts, and "--" makes every later argument a text; the command and any --space value are
 * checked after the pass. The first unknown option stops the parse at once, but a --help or
 * --version seen before it wins over every later check, a missing or unknown command included.
 */
#include "cli/CommandLine.h"

#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kSpacePrefix = "--space=";

// An argument is an option if it starts with "-" and is more than "-" alone.
bool IsOption(std::string_view Arg) {
  // So "-" alone is taken as a command or text, not an option.
  return Arg.size() > 1 && Arg.front() == '-';
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on
// "'" + std::string(...).
std::string Quoted(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size() + 2);
  Result += '\'';
  Result += Text;
  Result += '\'';
  return Result;
}

} // namespace

// Command and Space are views into Args, used only during this call; whatever goes into Result is
// copied.
TCliParse ParseCommandLine(std::span<const char* const> Args) {
  TCliParse Result;
  TCliOptions& Options = Result.Options;
  std::optional<std::string_view> Command;
  std::optional<std::string_view> Space;
  bool Help = false;
  bool Version = false;
  bool OnlyTexts = false;

  for (const char* Raw : Args) {
    const std::string_view Arg = Raw;
    // After "--" even "--help" is text, and the command may come after it too: "-- encode x"
    // encodes x.
    if (OnlyTexts || !IsOption(Arg)) {
      if (!Command) {
        Command = Arg;
      } else {
        Options.HasTexts = true;
        Options.Texts.emplace_back(Arg);
      }
    } else if (Arg == "--") {
      OnlyTexts = true;
    } else if (Arg == "--help") {
      Help = true;
    } else if (Arg == "--version") {
      Version = true;
    } else if (Arg == "--newline") {
      Options.Newline = true;
    } else if (Arg.starts_with(kSpacePrefix)) {
      // A later "--space=" replaces an earlier one; "--space=" with nothing after it gives an
      // empty value, rejected below.
      Space = Arg.substr(kSpacePrefix.size());
    } else if (Arg == "--space") {
      Result.Error = "--space needs a value: --space=plus or --space=percent";
      return Result;
    } else {
      Result.Error = "unknown option " + Quoted(Arg);
      return Result;
    }
  }

  // Asking for help or the version is always answered, whatever else is there.
  if (Help || Version) {
    Options.Action = Help ? TCliAction::Help : TCliAction::Version;
    return Result;
  }
  if (!Command) {
    Result.Error = "no command given: encode or decode";
  } else if (*Command == "encode") {
    Options.Action = TCliAction::Encode;
  } else if (*Command == "decode") {
    Options.Action = TCliAction::Decode;
  } else {
    Result.Error = "unknown command " + Quoted(*Command) + ": encode or decode";
  }
  // A command error hides any --space problem; without --space the default SpaceAsPlus stands.
  if (!Result.Error.empty() || !Space) {
    return Result;
  }
  if (Options.Action != TCliAction::Encode) {
    Result.Error = "--space is an option of encode only";
  } else if (*Space == "plus") {
    Options.SpaceAsPlus = true;
  } else if (*Space == "percent") {
    Options.SpaceAsPlus = false;
  } else {
    Result.Error = "--space takes plus or percent, not " + Quoted(*Space);
  }
  return Result;
}

// A space goes before every text but the first, found by address; no texts give an empty string,
// and empty texts still add their spaces: {"a", "", "b"} gives "a  b".
std::string JoinTexts(const std::vector<std::string>& Texts) {
  std::string Joined;
  for (const std::string& Text : Texts) {
    if (&Text != &Texts.front()) {
      Joined += ' ';
    }
    Joined += Text;
  }
  return Joined;
}

std::string UsageText() {
  return "Usage: velloran-cli encode [--space=plus|percent] [--newline] [TEXT...]\n"
         "       velloran-cli decode [--newline] [TEXT...]\n"
         "       velloran-cli --help | --version\n"
         "\n"
         "Percent-encodes or decodes TEXT, the arguments joined by single spaces, or\n"
         "without TEXT all of standard input, as raw bytes, to standard output.\n"
         "\n"
         "encode  keeps ASCII letters and digits, writes a space as \"+\" and every\n"
         "        other byte as \"%\" and two upper-case hex digits.\n"
         "decode  turns \"+\" into a space and \"%\" with the two bytes after it into\n"
         "        one byte; an escape that is not two hex digits gives the byte 0x00.\n"
         "\n"
         "  --space=plus     write a space as \"+\" (the default)\n"
         "  --space=percent  write a space as \"%20\"\n"
         "  --newline        end the output with a line break\n"
         "  --               take every later argument as TEXT\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Exit status: 0 on success, 1 on a read or write error, 2 on a usage error.\n";
}
