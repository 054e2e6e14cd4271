// Text (bytes) against the characters that widgets hold: UTF-8, with
// Windows-1252 for bytes outside any valid sequence.
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "toolkit/LinePut.h"
#include "toolkit/TextCodec.h"
#include "toolkit/TextCodecPaths.h"
#include "toolkit/TextLines.h"

namespace {

// The characters written as code points, readable in a failure message.
std::string Codes(const std::u16string& Chars) {
  std::string Out;
  for (char16_t C : Chars) {
    char Buffer[8];
    std::snprintf(Buffer, sizeof Buffer, "U+%04X ", static_cast<unsigned>(C));
    Out += Buffer;
  }
  return Out;
}

struct DecodeRow {
  const char* Name;
  std::string Text;
  std::u16string Chars;
};

TEST(TextCodecTest, BytesShowAsUtf8CharactersOrTheirWindows1252Character) {
  const DecodeRow Rows[] = {
      // Valid sequences of one to four bytes, at the edges of each length.
      {"ascii", "A~\x7F", u"A~\u007F"},
      {"two bytes, least", "\xC2\x80", u"\u0080"},
      {"two bytes, most", "\xDF\xBF", u"\u07FF"},
      {"three bytes, least", "\xE0\xA0\x80", u"\u0800"},
      {"below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"above the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"three bytes, most", "\xEF\xBF\xBF", u"\uFFFF"},
      {"four bytes, least", "\xF0\x90\x80\x80", u"\U00010000"},
      {"four bytes, most", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"what browsers write", "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
      // Overlong forms: each byte stands alone.
      {"overlong NUL", "\xC0\x80", u"\u00C0\u20AC"},
      {"overlong two bytes", "\xC1\xBF", u"\u00C1\u00BF"},
      {"overlong three bytes", "\xE0\x9F\xBF", u"\u00E0\u0178\u00BF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF"},
      // Surrogates and code points past U+10FFFF have no UTF-8.
      {"high surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
      {"low surrogate", "\xED\xBF\xBF", u"\u00ED\u00BF\u00BF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
      {"lead F5", "\xF5\x80\x80\x80", u"\u00F5\u20AC\u20AC\u20AC"},
      // Truncated sequences, at the end and before another character.
      {"two of two missing one", "\xC3", u"\u00C3"},
      {"three missing one", "\xE2\x82", u"\u00E2\u201A"},
      {"four missing one", "\xF0\x9F\x98", u"\u00F0\u0178\u02DC"},
      {"cut by ascii", "\xE2\x82x", u"\u00E2\u201Ax"},
      {"cut by a new lead", "\xC3\xC3\xA9", u"\u00C3\u00E9"},
      {"lone continuation", "a\x80z", u"a\u20ACz"},
      {"legacy Latin-1", "caf\xE9", u"caf\u00E9"},
      {"zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const DecodeRow& R : Rows) {
    EXPECT_EQ(Codes(TextToChars(R.Text)), Codes(R.Chars)) << R.Name;
    EXPECT_EQ(Codes(TextToLines(R.Text)), Codes(R.Chars)) << R.Name;
  }
}

TEST(TextCodecTest, EverySingleHighByteShowsAsItsWindows1252Character) {
  // 0x80 to 0x9F as Windows-1252 has them (the five it leaves unassigned
  // stay C1 controls); from 0xA0 up the character of the same value.
  const char16_t Low[32] = {
      u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
      u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
  for (int B = 0x80; B <= 0xFF; ++B) {
    SCOPED_TRACE(B);
    const char16_t Expected = B < 0xA0 ? Low[B - 0x80] : static_cast<char16_t>(B);
    const std::string Text(1, static_cast<char>(B));
    ASSERT_EQ(TextToChars(Text), std::u16string(1, Expected));
    // Read back from a widget, the character gives its UTF-8 bytes.
    const std::string Back = CharsToText(TextToChars(Text));
    EXPECT_GE(Back.size(), 2u);
    EXPECT_EQ(TextToChars(Back), std::u16string(1, Expected));
  }
}

TEST(TextCodecTest, CharactersBecomeTheirUtf8Bytes) {
  struct Row {
    std::u16string Chars;
    std::string Text;
  };
  const Row Rows[] = {
      {u"abc", "abc"},
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      // A lone surrogate has no bytes: a replacement character stands in.
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xDFFF)), "\xEF\xBF\xBD"},
      {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Row& R : Rows) {
    EXPECT_EQ(CharsToText(R.Chars), R.Text) << Codes(R.Chars);
    EXPECT_EQ(LinesToText(R.Chars), R.Text) << Codes(R.Chars);
  }
}

TEST(TextCodecTest, EveryCharacterComesBackFromItsBytes) {
  std::u16string All;
  for (char32_t Code = 0; Code <= 0x10FFFF; ++Code) {
    if (Code >= 0xD800 && Code <= 0xDFFF) {
      continue;
    }
    if (Code < 0x10000) {
      All += static_cast<char16_t>(Code);
    } else {
      All += static_cast<char16_t>(0xD800 + ((Code - 0x10000) >> 10));
      All += static_cast<char16_t>(0xDC00 + ((Code - 0x10000) & 0x3FF));
    }
  }
  const std::string Text = CharsToText(All);
  EXPECT_TRUE(TextToChars(Text) == All);
  // And valid UTF-8 comes back byte for byte.
  EXPECT_TRUE(CharsToText(TextToChars(Text)) == Text);
}

TEST(TextCodecTest, LinesBreakAtCrLfAndKeepLoneCrAndLfAsTheirBytes) {
  struct Row {
    std::string Text;
    std::u16string Lines;
  };
  const Row Rows[] = {
      {"Result\r\n", u"Result\n"}, {"a\r\nb\r\n", u"a\nb\n"},         {"a\nb", u"a\u240Ab"},
      {"a\rb", u"a\u240Db"},       {"\n\r", u"\u240A\u240D"},         {"\r\r\n", u"\u240D\n"},
      {"x\xC3\xA9", u"x\u00E9"},   {"\xE2\x82\xAC\r\n", u"\u20AC\n"}, {"\r", u"\u240D"},
      {"\n", u"\u240A"},
  };
  for (const Row& R : Rows) {
    EXPECT_EQ(TextToLines(R.Text), R.Lines) << R.Text;
    EXPECT_EQ(LinesToText(R.Lines), R.Text) << R.Text;
  }
  // A broken sequence before a line break does not swallow it.
  EXPECT_EQ(TextToLines("\xE2\x82\r\nx\xC3\n"), u"\u00E2\u201A\nx\u00C3\u240A");
  std::string Ascii;
  for (int B = 0; B < 0x80; ++B) {
    Ascii += static_cast<char>(B);
  }
  EXPECT_EQ(LinesToText(TextToLines(Ascii)), Ascii);
  EXPECT_EQ(CharsToText(TextToChars(Ascii)), Ascii);
}

// Inputs dense in ASCII with the bytes that end a block sprinkled in:
// leads and continuations of UTF-8 sequences, stray high bytes, CR and LF.
std::string RandomText(std::mt19937& Random, std::size_t Size) {
  static constexpr unsigned char Rare[] = {0x80, 0x9D, 0xA9, 0xBF, 0xC3, 0xE2, 0x82,
                                           0xAC, 0xED, 0xF0, 0x9F, 0xFF, '\r', '\n'};
  std::string Text(Size, '\0');
  for (char& C : Text) {
    const unsigned Pick = Random() % 16;
    C = static_cast<char>(Pick < 2 ? Rare[Random() % sizeof Rare] : 0x20 + Random() % 0x5F);
  }
  return Text;
}

// Characters likewise: ASCII with '\n', the CR and LF symbols, characters
// of two and three bytes, pairs and lone surrogates.
std::u16string RandomChars(std::mt19937& Random, std::size_t Size) {
  static constexpr char16_t Rare[] = {u'\n',  u'\r',  0x80,   0xE9,   0x7FF,  0x800, 0x240D,
                                      0x240A, 0xD83D, 0xDE00, 0xFFFD, 0xFFFF, 0x7F,  0x100};
  std::u16string Chars(Size, u'\0');
  for (char16_t& C : Chars) {
    const unsigned Pick = Random() % 16;
    C = Pick < 2 ? Rare[Random() % (sizeof Rare / sizeof Rare[0])]
                 : static_cast<char16_t>(0x20 + Random() % 0x5F);
  }
  return Chars;
}

TEST(TextCodecTest, BlockWiseConversionsMatchTheCharacterByCharacterReading) {
  std::mt19937 Random(2026);
  for (std::size_t Size = 0; Size <= 200; ++Size) {
    for (int Round = 0; Round < 4; ++Round) {
      const std::string Text = RandomText(Random, Size + 16);
      const std::u16string Chars = RandomChars(Random, Size + 16);
      // Every start offset puts the rare bytes at every place in a block.
      for (std::size_t Offset = 0; Offset < 16; ++Offset) {
        const std::string_view T = std::string_view(Text).substr(Offset, Size);
        const std::u16string_view C = std::u16string_view(Chars).substr(Offset, Size);
        SCOPED_TRACE("size " + std::to_string(Size) + ", offset " + std::to_string(Offset));
        EXPECT_EQ(Codes(TextToChars(T)), Codes(DecodeOneByOne(T, false)));
        EXPECT_EQ(Codes(TextToLines(T)), Codes(DecodeOneByOne(T, true)));
        EXPECT_EQ(CharsToText(C), EncodeOneByOne(C, false));
        EXPECT_EQ(LinesToText(C), EncodeOneByOne(C, true));
      }
    }
  }
}

// A text read in pieces (a long source on its way to the codec) gives the
// bytes of the whole, and its size is known before: a surrogate pair where
// a piece ends stays whole, a lone surrogate there stays lone.
TEST(TextCodecTest, PiecesJoinedAreTheBytesOfTheWhole) {
  std::mt19937 Random(15);
  const std::u16string Before(16383, u'a');
  const std::u16string Texts[] = {
      std::u16string(40000, u'x'),      Before + u"\U0001F600" + std::u16string(20000, u'b'),
      Before + char16_t(0xD83D) + u"b", Before + u"a" + char16_t(0xDE00) + u"b",
      RandomChars(Random, 70000),       u"",
  };
  for (const std::u16string& Chars : Texts) {
    SCOPED_TRACE(Chars.size());
    std::string Joined;
    CharsToTextInPieces(Chars, [&Joined](std::string_view Piece) {
      EXPECT_FALSE(Piece.empty());
      Joined += Piece;
    });
    const std::string Whole = CharsToText(Chars);
    EXPECT_EQ(Joined, Whole);
    EXPECT_EQ(CharsToTextSize(Chars), Whole.size());
  }
}

// A long ASCII line is widened in two halves at once; the characters are
// those of TextToLines, wherever line breaks fall about the middle.
TEST(TextCodecTest, ALongAsciiTextWidenedInTwoHalvesIsWidenedAsAWhole) {
  std::string Base(9 << 20, 'a');
  for (std::size_t At = 500; At + 2 < Base.size(); At += 1000) {
    Base.replace(At, 2, At % 3000 == 500 ? "\r\n" : At % 3000 == 1500 ? "\ra" : "a\n");
  }
  const std::size_t Middle = Base.size() / 2;
  const struct {
    const char* Name;
    std::size_t At;
    std::string Put;
  } Rows[] = {
      {"no break near the middle", Middle, "a"},
      {"CR LF across the middle", Middle - 1, "\r\n"},
      {"CR CR LF across the middle", Middle - 2, "\r\r\n"},
      {"a run of CRs up to the middle", Middle - 5, "\r\r\r\r\r\n"},
      {"a lone LF at the middle", Middle, "\n"},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Name);
    std::string Text = Base;
    Text.replace(R.At, R.Put.size(), R.Put);
    std::u16string Halves(Text.size(), u'\0');
    Halves.resize(AsciiToLinesTwoWays(Text, Halves.data()));
    const std::u16string Whole = TextToLines(Text);
    ASSERT_EQ(Halves.size(), Whole.size());
    EXPECT_TRUE(Halves == Whole);
  }
}

} // namespace

// Lines are found the same wherever their breaks fall in the blocks the
// scan reads at a time.
TEST(TextLinesTest, FindLineGivesEachLineBetweenItsBreaks) {
  for (const std::size_t Length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    for (const std::size_t BreakAt : {0u, 3u, 7u, 8u, 15u, 16u, 33u}) {
      std::u16string Chars(Length, u'x');
      if (BreakAt < Length) {
        Chars[BreakAt] = u'\n';
      }
      SCOPED_TRACE(std::to_string(Length) + " units, break at " + std::to_string(BreakAt));
      const bool HasBreak = BreakAt < Length;
      std::size_t Start = 99;
      std::size_t End = 99;
      ASSERT_TRUE(FindLine(Chars, 0, Start, End));
      EXPECT_EQ(Start, 0u);
      EXPECT_EQ(End, HasBreak ? BreakAt : Length);
      ASSERT_EQ(FindLine(Chars, 1, Start, End), HasBreak);
      if (HasBreak) {
        EXPECT_EQ(Start, BreakAt + 1);
        EXPECT_EQ(End, Length);
      }
      EXPECT_FALSE(FindLine(Chars, 2, Start, End));
    }
  }
}
