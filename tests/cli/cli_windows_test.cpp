// velloran-cli.exe as Windows scripts see it: bytes that text mode would
// change come through unchanged, arguments arrive as typed, and a reader
// that goes away ends the program without a word.
#include "codec/urlcodec.h"
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// A megabyte of every byte value, with many of those that text mode turns
// into something else: 0x1A (end of file), CR and LF.
std::string RandomBytes() {
  std::mt19937 Rng(16);
  std::uniform_int_distribution<int> Byte(0, 255);
  std::uniform_int_distribution<int> Special(0, 3);
  const char Specials[] = {'\x1A', '\r', '\n', '\x1A'};
  std::string Bytes(1 << 20, '\0');
  for (std::size_t I = 0; I < Bytes.size(); ++I) {
    Bytes[I] = I % 3 == 0 ? Specials[Special(Rng)] : char(Byte(Rng));
  }
  return Bytes;
}

TEST(CliWindowsTest, StreamsRoundTripByteForByte) {
  const std::string Bytes = RandomBytes();
  const TCliRun Encoded = RunCli({"encode"}, Bytes);
  EXPECT_EQ(Encoded.Status, 0) << Encoded.Err;
  EXPECT_TRUE(Encoded.Out == URLEncode(Bytes, true)) << "encoded output differs";
  const TCliRun Decoded = RunCli({"decode"}, Encoded.Out);
  EXPECT_EQ(Decoded.Status, 0) << Decoded.Err;
  EXPECT_EQ(Decoded.Out.size(), Bytes.size());
  EXPECT_TRUE(Decoded.Out == Bytes) << "decoded output differs";
  // A line break written by the program is LF alone.
  const TCliRun Line = RunCli({"decode", "--newline", "%0D%0A"});
  EXPECT_EQ(Line.Out, "\r\n\n");
}

TEST(CliWindowsTest, ArgumentsArriveAsUtf8) {
  const struct {
    const char* Command;
    const char* Argument;
    const char* Out;
  } Rows[] = {{"encode", "caf\xC3\xA9 \xE2\x82\xAC", "caf%C3%A9+%E2%82%AC"},
              {"encode", "\xF0\x9F\x98\x80", "%F0%9F%98%80"},
              {"decode", "caf\xC3\xA9+%41", "caf\xC3\xA9 A"}};
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Argument);
    const TCliRun Run = RunCli({Row.Command, Row.Argument});
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out, Row.Out);
    EXPECT_EQ(Run.Err, "");
  }
}

TEST(CliWindowsTest, AClosedPipeEndsTheProgramQuietly) {
  for (const char* Command : {"encode", "decode"}) {
    SCOPED_TRACE(Command);
    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
    ASSERT_TRUE(CreatePipe(&Read, &Write, nullptr, 0));
    CloseHandle(Read);
    const int Fd = _open_osfhandle(reinterpret_cast<intptr_t>(Write), _O_WRONLY);
    ASSERT_GE(Fd, 0);
    const TCliRun Run = RunCli({Command}, std::string(3'000'000, 'a'), {.Stdin = {}, .Stdout = Fd});
    _close(Fd);
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Err, "");
  }
}

} // namespace
