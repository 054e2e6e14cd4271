// velloran-cli run as a process: its output bytes, its messages and its exit
// codes, the way scripts see them.
#include "codec/urlcodec.h"
#include "tests/cli/CliProcess.h"
#include "tests/codec/CodecCases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

using namespace std::string_literals;

namespace {

void ExpectSuccess(const TCliRun& Run, const std::string& Out) {
  EXPECT_EQ(Run.Status, 0) << Run.Err;
  EXPECT_EQ(Run.Out, Out) << Show(Run.Out.substr(0, 200));
  EXPECT_EQ(Run.Err, "");
}

#ifndef _WIN32
// A file descriptor opened for the length of one test.
class TOpenFile {
public:
  TOpenFile(const char* Path, int Flags) : FFd(::open(Path, Flags | O_CLOEXEC)) {}
  ~TOpenFile() {
    if (FFd >= 0) {
      ::close(FFd);
    }
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Fd() const { return FFd; }

private:
  int FFd;
};
#endif

TEST(CliProcessTest, VersionAndHelp) {
  ExpectSuccess(RunCli({"--version"}), "velloran-cli 1.0.1.0\n");
  const TCliRun Help = RunCli({"--help"});
  EXPECT_EQ(Help.Status, 0);
  EXPECT_TRUE(Help.Out.starts_with("Usage: velloran-cli encode [--space=plus|percent]"))
      << Help.Out;
  EXPECT_NE(Help.Out.find("Exit status:"), std::string::npos) << Help.Out;
  EXPECT_EQ(Help.Err, "");
}

// Texts on the command line, converted with the codec's own table, each split
// into two arguments where it has a space.
TEST(CliProcessTest, TextArgumentsFollowTheCodecTable) {
  for (const auto& c : EncodeCases()) {
    if (!ArgumentCanHold(c.source)) {
      continue; // A zero byte, or on Windows bytes that are not UTF-8.
    }
    SCOPED_TRACE(Show(c.source));
    std::vector<std::string> Words = {""};
    for (char Ch : c.source) {
      if (Ch == ' ') {
        Words.emplace_back();
      } else {
        Words.back() += Ch;
      }
    }
    std::vector<std::string> Args = {"encode", "--"};
    Args.insert(Args.end(), Words.begin(), Words.end());
    ExpectSuccess(RunCli(Args), c.withPlus);
    Args.insert(Args.begin() + 1, "--space=percent");
    ExpectSuccess(RunCli(Args), c.withPercent20);
  }
  for (const auto& c : DecodeCases()) {
    if (!ArgumentCanHold(c.source)) {
      continue;
    }
    SCOPED_TRACE(Show(c.source));
    ExpectSuccess(RunCli({"decode", "--", c.source}), c.expected);
  }
}

TEST(CliProcessTest, TextArgumentsIgnoreInputAndAddNoLineBreakUnlessAsked) {
  ExpectSuccess(RunCli({"encode", "a b", "c"}, "ignored"), "a+b+c");
  ExpectSuccess(RunCli({"encode", ""}, "ignored"), "");
  ExpectSuccess(RunCli({"encode", "--newline", "x y"}), "x+y\n");
  ExpectSuccess(RunCli({"decode", "100%", "--newline"}), "100\0\n"s);
}

TEST(CliProcessTest, InputOfEveryByteValue) {
  const std::string Bytes = AllBytesAscending();
  const std::string Encoded = URLEncode(Bytes, true);
  ExpectSuccess(RunCli({"encode"}, Bytes), Encoded);
  ExpectSuccess(RunCli({"encode", "--space=percent"}, Bytes), URLEncode(Bytes, false));
  ExpectSuccess(RunCli({"decode"}, Encoded), Bytes);
  // Every byte value as decoder input too, escapes cut off at the end included.
  ExpectSuccess(RunCli({"decode"}, Bytes + "%4"), URLDecode(Bytes + "%4"));
  ExpectSuccess(RunCli({"decode", "--newline"}, "%"), "\0\n"s);
  ExpectSuccess(RunCli({"decode"}, ""), "");
}

// Many megabytes through pipes, which hand the program chunks of their own
// sizes, so escapes are cut wherever the pipe cuts them.
TEST(CliProcessTest, LargeInputStreams) {
  std::mt19937 Rng(99);
  const std::string Alphabet = "%%+4aAhz\0\xE9 /"s;
  std::uniform_int_distribution<std::size_t> Pick(0, Alphabet.size() - 1);
  std::string Input(6'000'000, '\0');
  for (char& C : Input) {
    C = Alphabet[Pick(Rng)];
  }
  const TCliRun Decoded = RunCli({"decode"}, Input);
  EXPECT_EQ(Decoded.Status, 0) << Decoded.Err;
  EXPECT_TRUE(Decoded.Out == URLDecode(Input)) << "decoded output differs";
  const TCliRun Encoded = RunCli({"encode"}, Input);
  EXPECT_EQ(Encoded.Status, 0) << Encoded.Err;
  EXPECT_TRUE(Encoded.Out == URLEncode(Input, true)) << "encoded output differs";
}

struct TUsageCase {
  std::vector<std::string> Args;
  std::string Message;
};

TEST(CliProcessTest, UsageErrorsExitTwo) {
  const std::vector<TUsageCase> Cases = {
      {{}, "no command given: encode or decode"},
      {{"frobnicate"}, "unknown command 'frobnicate': encode or decode"},
      {{"encode", "--space=tab", "x"}, "--space takes plus or percent, not 'tab'"},
      {{"decode", "--space=plus"}, "--space is an option of encode only"},
      {{"encode", "-1"}, "unknown option '-1'"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TCliRun Run = RunCli(c.Args, "input");
    EXPECT_EQ(Run.Status, 2);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, "velloran-cli: " + c.Message +
                           "\nvelloran-cli: try 'velloran-cli --help' for more information\n");
  }
}

#ifndef _WIN32
// What POSIX alone offers to fail on: a full device, a directory as input.
struct TFullDiskCase {
  std::vector<std::string> Args;
  std::string Input;
};

// A full disk fails every kind of output alike.
TEST(CliProcessTest, FullDiskExitsOne) {
  const std::vector<TFullDiskCase> Cases = {
      {{"encode"}, "a b"},   {{"decode"}, std::string(1'000'000, '%')},
      {{"encode", "x"}, ""}, {{"decode", "--newline", ""}, ""},
      {{"--help"}, ""},      {{"--version"}, ""},
  };
  const TOpenFile Full("/dev/full", O_WRONLY);
  ASSERT_GE(Full.Fd(), 0);
  for (const auto& c : Cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TCliRun Run = RunCli(c.Args, c.Input, {.Stdin = {}, .Stdout = Full.Fd()});
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Err, "velloran-cli: write error: No space left on device\n");
  }
}

// A reader that has read enough and gone (head, grep -q) ends the program
// quietly, as it ends cat: by SIGPIPE, even when the parent left SIGPIPE
// ignored (as this test does) or blocked.
TEST(CliProcessTest, ClosedPipeEndsQuietlyBySigpipe) {
  sigset_t Pipe, Before;
  sigemptyset(&Pipe);
  sigaddset(&Pipe, SIGPIPE);
  for (const bool Blocked : {false, true}) {
    for (const std::vector<std::string>& Args :
         std::vector<std::vector<std::string>>{{"encode"}, {"decode"}, {"encode", "x"}}) {
      SCOPED_TRACE(::testing::PrintToString(Args) + (Blocked ? " SIGPIPE blocked" : ""));
      int Fds[2];
      ASSERT_EQ(::pipe2(Fds, O_CLOEXEC), 0);
      ::close(Fds[0]);
      // The child inherits the mask.
      ASSERT_EQ(
          ::pthread_sigmask(Blocked ? SIG_BLOCK : SIG_SETMASK, Blocked ? &Pipe : nullptr, &Before),
          0);
      const TCliRun Run =
          RunCli(Args, std::string(3'000'000, 'a'), {.Stdin = {}, .Stdout = Fds[1]});
      ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
      ::close(Fds[1]);
      EXPECT_EQ(Run.Status, 128 + SIGPIPE);
      EXPECT_EQ(Run.Err, "");
    }
  }
}

TEST(CliProcessTest, UnreadableInputExitsOne) {
  const TOpenFile Directory("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(Directory.Fd(), 0);
  const TCliRun Run = RunCli({"decode"}, "", {.Stdin = Directory.Fd(), .Stdout = {}});
  EXPECT_EQ(Run.Status, 1);
  EXPECT_EQ(Run.Out, "");
  EXPECT_EQ(Run.Err, "velloran-cli: read error: Is a directory\n");
}
#endif

} // namespace
