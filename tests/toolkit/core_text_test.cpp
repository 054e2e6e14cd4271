// Text (bytes) against the characters that widgets hold: UTF-8, with
// Windows-1252 for bytes outside any valid sequence.
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "toolkit/TextCodec.h"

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

// One character at a time, with no blocks: the plain reading of the code
// page that the block-wise conversions must match byte for byte.
namespace reference {

constexpr char16_t SymbolForCR = u'\u240D';
constexpr char16_t SymbolForLF = u'\u240A';

// Windows-1252 for the bytes 0x80 to 0x9F; from 0xA0 up a byte is the
// character of the same value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252Char(unsigned char Byte) {
  return Byte >= 0x80 && Byte < 0xA0 ? Windows1252High[Byte - 0x80] : char16_t(Byte);
}

bool InRange(unsigned char Byte, unsigned char Low, unsigned char High) {
  return Byte >= Low && Byte <= High;
}

// The length of the valid UTF-8 sequence that starts at Text[I] with a lead
// byte from 0x80 up, or 0 when there is none. The ranges of the second byte
// keep out overlong forms, surrogates and code points above U+10FFFF.
std::size_t SequenceLength(std::string_view Text, std::size_t I) {
  const auto At = [&Text](std::size_t K) {
    return K < Text.size() ? static_cast<unsigned char>(Text[K]) : 0;
  };
  const unsigned char Lead = At(I);
  const unsigned char Second = At(I + 1);
  if (InRange(Lead, 0xC2, 0xDF))
    return InRange(Second, 0x80, 0xBF) ? 2 : 0;
  if (InRange(Lead, 0xE0, 0xEF)) {
    const unsigned char Low = Lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char High = Lead == 0xED ? 0x9F : 0xBF;
    return InRange(Second, Low, High) && InRange(At(I + 2), 0x80, 0xBF) ? 3 : 0;
  }
  if (InRange(Lead, 0xF0, 0xF4)) {
    const unsigned char Low = Lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char High = Lead == 0xF4 ? 0x8F : 0xBF;
    return InRange(Second, Low, High) && InRange(At(I + 2), 0x80, 0xBF) &&
                   InRange(At(I + 3), 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

// Writes the character(s) of the bytes from Text[I] (at least 0x80) to Out
// and returns the index after them.
std::size_t DecodeAt(std::string_view Text, std::size_t I, char16_t*& Out) {
  const std::size_t Length = SequenceLength(Text, I);
  if (Length == 0) {
    *Out++ = Windows1252Char(static_cast<unsigned char>(Text[I]));
    return I + 1;
  }
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data()) + I;
  char32_t Code = Bytes[0] & (0x7F >> Length);
  for (std::size_t K = 1; K < Length; ++K)
    Code = (Code << 6) | (Bytes[K] & 0x3F);
  if (Code < 0x10000) {
    *Out++ = static_cast<char16_t>(Code);
  } else {
    Code -= 0x10000;
    *Out++ = static_cast<char16_t>(0xD800 + (Code >> 10));
    *Out++ = static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
  }
  return I + Length;
}

// Bytes to characters; with Lines, CR LF becomes '\n' and a lone CR or LF
// its symbol. A character never takes more units than its bytes, so the
// result fits in Text.size() units.
template <bool Lines> std::u16string Decode(std::string_view Text) {
  std::u16string Chars(Text.size(), u'\0');
  char16_t* const Begin = Chars.data();
  char16_t* Out = Begin;
  const std::size_t Size = Text.size();
  for (std::size_t I = 0; I < Size;) {
    const auto B = static_cast<unsigned char>(Text[I]);
    if (B >= 0x80) {
      I = DecodeAt(Text, I, Out);
    } else if (Lines && B == '\r') {
      const bool Pair = I + 1 < Size && Text[I + 1] == '\n';
      *Out++ = Pair ? u'\n' : SymbolForCR;
      I += Pair ? 2 : 1;
    } else if (Lines && B == '\n') {
      *Out++ = SymbolForLF;
      ++I;
    } else {
      *Out++ = B;
      ++I;
    }
  }
  Chars.resize(static_cast<std::size_t>(Out - Begin));
  return Chars;
}

bool IsHighSurrogate(char16_t C) {
  return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char16_t C) {
  return C >= 0xDC00 && C <= 0xDFFF;
}

// The bytes of the character at Chars[I] (a surrogate pair takes two units)
// and how many units it took.
struct TEncoded {
  unsigned char Bytes[4];
  std::size_t Size;
  std::size_t Units;
};

TEncoded EncodeAt(std::u16string_view Chars, std::size_t I) {
  const char16_t C = Chars[I];
  if (C < 0x800) {
    return {{static_cast<unsigned char>(0xC0 | (C >> 6)),
             static_cast<unsigned char>(0x80 | (C & 0x3F))},
            2,
            1};
  }
  if (IsHighSurrogate(C) && I + 1 < Chars.size() && IsLowSurrogate(Chars[I + 1])) {
    const char32_t Code = 0x10000 + ((char32_t(C) - 0xD800) << 10) + (Chars[I + 1] - 0xDC00);
    return {{static_cast<unsigned char>(0xF0 | (Code >> 18)),
             static_cast<unsigned char>(0x80 | ((Code >> 12) & 0x3F)),
             static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F)),
             static_cast<unsigned char>(0x80 | (Code & 0x3F))},
            4,
            2};
  }
  // A lone surrogate has no bytes: it becomes the replacement character.
  const char32_t Code = IsHighSurrogate(C) || IsLowSurrogate(C) ? char32_t(0xFFFD) : char32_t(C);
  return {{static_cast<unsigned char>(0xE0 | (Code >> 12)),
           static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F)),
           static_cast<unsigned char>(0x80 | (Code & 0x3F))},
          3,
          1};
}

// Characters to bytes; with Lines, '\n' becomes CR LF and the symbols for CR
// and LF their bytes. The size is counted first so the result is written
// in place, once.
template <bool Lines> std::string Encode(std::u16string_view Chars) {
  const std::size_t Count = Chars.size();
  std::size_t Size = 0;
  for (std::size_t I = 0; I < Count;) {
    const char16_t C = Chars[I];
    if (C < 0x80) {
      Size += Lines && C == u'\n' ? 2 : 1;
      ++I;
    } else if (Lines && (C == SymbolForCR || C == SymbolForLF)) {
      ++Size;
      ++I;
    } else {
      const TEncoded E = EncodeAt(Chars, I);
      Size += E.Size;
      I += E.Units;
    }
  }
  std::string Text(Size, '\0');
  char* Out = Text.data();
  for (std::size_t I = 0; I < Count;) {
    const char16_t C = Chars[I];
    if (C < 0x80) {
      if (Lines && C == u'\n')
        *Out++ = '\r';
      *Out++ = static_cast<char>(C);
      ++I;
    } else if (Lines && (C == SymbolForCR || C == SymbolForLF)) {
      *Out++ = C == SymbolForCR ? '\r' : '\n';
      ++I;
    } else {
      const TEncoded E = EncodeAt(Chars, I);
      for (std::size_t K = 0; K < E.Size; ++K)
        *Out++ = static_cast<char>(E.Bytes[K]);
      I += E.Units;
    }
  }
  return Text;
}

} // namespace reference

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
        EXPECT_EQ(Codes(TextToChars(T)), Codes(reference::Decode<false>(T)));
        EXPECT_EQ(Codes(TextToLines(T)), Codes(reference::Decode<true>(T)));
        EXPECT_EQ(CharsToText(C), reference::Encode<false>(C));
        EXPECT_EQ(LinesToText(C), reference::Encode<true>(C));
      }
    }
  }
}

} // namespace
