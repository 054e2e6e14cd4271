/*
 * Tests ParseCommandLine directly, with no process involved. One table compares each parsed field
 * with the expected action, options and texts, and another checks the exact text of each usage
 * error. JoinTexts is tested on its own. Each row is traced with its arguments as strings, so a
 * failure names the command line that caused it.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes each row's C strings straight in; no row carries a program name in front of the command.
TCliParse Parse(const std::vector<const char*>& Args) {
  return ParseCommandLine(Args);
}

struct TValidCase {
  std::vector<const char*> Args;
  TCliAction Action;
  // A row's SpaceAsPlus is compared only when its action is Encode.
  bool SpaceAsPlus;
  bool Newline;
  // HasTexts says whether any text was given; ["encode", ""] has one empty text and so sets it,
  // while ["encode"] has none.
  bool HasTexts;
  std::vector<std::string> Texts;
};

TEST(CommandLineTest, ValidCommandLines) {
  const std::vector<TValidCase> Cases = {
      {{"encode"}, TCliAction::Encode, true, false, false, {}},
      {{"decode"}, TCliAction::Decode, true, false, false, {}},
      {{"encode", "a b", "c"}, TCliAction::Encode, true, false, true, {"a b", "c"}},
      {{"encode", "--space=percent", "x"}, TCliAction::Encode, false, false, true, {"x"}},
      {{"encode", "--space=plus"}, TCliAction::Encode, true, false, false, {}},
      // The last --space counts.
      {{"encode", "--space=plus", "--space=percent"}, TCliAction::Encode, false, false, false, {}},
      // Options may follow the texts, and come before the command.
      {{"decode", "x", "--newline"}, TCliAction::Decode, true, true, true, {"x"}},
      {{"--newline", "encode"}, TCliAction::Encode, true, true, false, {}},
      // An empty text is a text: there is something to convert, so no input is read.
      {{"encode", ""}, TCliAction::Encode, true, false, true, {""}},
      // "-" alone is a text, and after "--" everything is.
      {{"encode", "-"}, TCliAction::Encode, true, false, true, {"-"}},
      {{"encode", "--", "-1", "--newline", "--"},
       TCliAction::Encode,
       true,
       false,
       true,
       {"-1", "--newline", "--"}},
      {{"--", "decode", "--help"}, TCliAction::Decode, true, false, true, {"--help"}},
      // Help and version are answered whatever else stands there.
      {{"--help"}, TCliAction::Help, true, false, false, {}},
      {{"encode", "x", "--help"}, TCliAction::Help, true, false, true, {"x"}},
      {{"nonsense", "--help"}, TCliAction::Help, true, false, false, {}},
      {{"--version"}, TCliAction::Version, true, false, false, {}},
      {{"--version", "--help"}, TCliAction::Help, true, false, false, {}},
  };
  for (const auto& c : Cases) {
    // The const char* rows are copied into strings so that PrintToString shows their text instead
    // of pointers.
    SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(c.Args.begin(), c.Args.end())));
    const TCliParse Result = Parse(c.Args);
    // ASSERT leaves the whole test, not only this row, when an unexpected error appears.
    ASSERT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Options.Action, c.Action);
    if (c.Action == TCliAction::Encode) {
      EXPECT_EQ(Result.Options.SpaceAsPlus, c.SpaceAsPlus);
    }
    // Newline and the texts are compared for every action; a Help result still keeps its texts, as
    // ["encode", "x", "--help"] with Texts {"x"} shows.
    EXPECT_EQ(Result.Options.Newline, c.Newline);
    EXPECT_EQ(Result.Options.HasTexts, c.HasTexts);
    EXPECT_EQ(Result.Options.Texts, c.Texts);
  }
}

struct TErrorCase {
  std::vector<const char*> Args;
  std::string Error;
};

TEST(CommandLineTest, UsageErrorsSayWhatIsWrong) {
  // Messages must match exactly, quoting the offending word. After "--", "--newline" is read as
  // the command, and a bare "--space" and "--space=" give different errors.
  const std::vector<TErrorCase> Cases = {
      {{}, "no command given: encode or decode"},
      {{"--newline"}, "no command given: encode or decode"},
      {{"--", "--newline"}, "unknown command '--newline': encode or decode"},
      {{"frobnicate"}, "unknown command 'frobnicate': encode or decode"},
      {{"Encode"}, "unknown command 'Encode': encode or decode"},
      {{"encode", "--bogus"}, "unknown option '--bogus'"},
      {{"encode", "-1"}, "unknown option '-1'"},
      {{"encode", "-n"}, "unknown option '-n'"},
      {{"encode", "--space"}, "--space needs a value: --space=plus or --space=percent"},
      {{"encode", "--space="}, "--space takes plus or percent, not ''"},
      {{"encode", "--space=tab"}, "--space takes plus or percent, not 'tab'"},
      {{"decode", "--space=plus"}, "--space is an option of encode only"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(c.Args.begin(), c.Args.end())));
    // Only Error is checked here; nothing is asserted about the options that Parse fills on
    // failure.
    EXPECT_EQ(Parse(c.Args).Error, c.Error);
  }
}

TEST(CommandLineTest, JoinTextsWithSingleSpaces) {
  EXPECT_EQ(JoinTexts({}), "");
  EXPECT_EQ(JoinTexts({""}), "");
  EXPECT_EQ(JoinTexts({"a"}), "a");
  // Exactly one space goes between neighbours and none at the ends, so empty texts show as extra
  // spaces: "a b", "", "c" gives "a b" + " " + "" + " " + "c" = "a b  c".
  EXPECT_EQ(JoinTexts({"a b", "", "c"}), "a b  c");
  EXPECT_EQ(JoinTexts({"", ""}), " ");
}

} // namespace
