// Text (bytes) against the characters that widgets hold.
#include <string>

#include <gtest/gtest.h>

#include "toolkit/TextCodec.h"

namespace {

std::string AllBytes() {
  std::string Text;
  for (int B = 0; B < 256; ++B) {
    Text += static_cast<char>(B);
  }
  return Text;
}

TEST(TextCodecTest, EveryByteIsOneCharacterOfTheSameValueAndComesBack) {
  const std::string Text = AllBytes();
  const std::u16string Chars = TextToChars(Text);
  ASSERT_EQ(Chars.size(), 256u);
  for (int B = 0; B < 256; ++B) {
    EXPECT_EQ(Chars[B], static_cast<char16_t>(B));
  }
  EXPECT_EQ(CharsToText(Chars), Text);
}

TEST(TextCodecTest, CharactersWithoutAByteBecomeTheirUtf8Bytes) {
  struct Row {
    std::u16string Chars;
    std::string Text;
  };
  const Row Rows[] = {
      {u"\u00E9", "\xE9"},     // has a byte
      {u"\u0100", "\xC4\x80"}, // first without one
      {u"a\u20ACb", "a\xE2\x82\xAC"
                    "b"},                                    // euro sign
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                   // surrogate pair
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"}, // lone surrogate
  };
  for (const Row& R : Rows) {
    EXPECT_EQ(CharsToText(R.Chars), R.Text);
  }
}

TEST(TextCodecTest, LinesBreakAtCrLfAndKeepLoneCrAndLfAsTheirBytes) {
  struct Row {
    std::string Text;
    std::u16string Lines;
  };
  const Row Rows[] = {
      {"Result\r\n", u"Result\n"}, {"a\r\nb\r\n", u"a\nb\n"}, {"a\nb", u"a\u240Ab"},
      {"a\rb", u"a\u240Db"},       {"\n\r", u"\u240A\u240D"}, {"\r\r\n", u"\u240D\n"},
      {"x\xE9", u"x\u00E9"},
  };
  for (const Row& R : Rows) {
    EXPECT_EQ(TextToLines(R.Text), R.Lines) << R.Text;
    EXPECT_EQ(LinesToText(R.Lines), R.Text) << R.Text;
  }
  const std::string Text = AllBytes();
  EXPECT_EQ(LinesToText(TextToLines(Text)), Text);
}

} // namespace
