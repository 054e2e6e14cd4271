/*
 * Tests the URL codec's encoder, decoder, piecewise decoder and hex parser, both against the
 * shared edge-case tables and against oracles built from plain comparisons. Random inputs from
 * RandomMixedText mix the bytes the decoder treats specially with arbitrary ones.
 * ExpectEncodedShape checks the encoder's alphabet and output length. DecodeExact hands the
 * decoder a buffer with no terminator, and DecodeInPieces drives TURLDecoder chunk by chunk so its
 * output can be compared with URLDecode on the joined text. The round-trip tests show that
 * decoding undoes encoding in both space modes, while other tests pin down that repeated encoding
 * and decode-then-encode do not give the input back.
 */
#include "codec/urlcodec.h"
#include "tests/codec/CodecCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

namespace {

// Oracle written with plain comparisons, independent of the codec's tables.
bool IsAlnum(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Accepts both cases, unlike IsUpperHex, because the decoder reads "%4a" and "%4A" alike; -1 marks
// a non-digit, so callers test for a negative value.
int HexDigitValue(unsigned char b) {
  if (b >= '0' && b <= '9') {
    return b - '0';
  }
  if (b >= 'A' && b <= 'F') {
    return b - 'A' + 10;
  }
  if (b >= 'a' && b <= 'f') {
    return b - 'a' + 10;
  }
  return -1;
}

// Only upper-case digits count here, so an encoder that wrote a lower-case escape would fail the
// shape check.
bool IsUpperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Mixes the bytes a decoder finds interesting with arbitrary ones.
std::string RandomMixedText(std::mt19937& rng, std::size_t length) {
  // The "s" suffix keeps the zero byte; built from a plain char array, the string would stop at
  // it.
  static const std::string kSpecial = "%+ Hh0aF\0"s;
  // Kind 0 (one draw in four) picks a special byte, kind 1 a lower-case letter, and kinds 2 and 3
  // an arbitrary byte, so about half the bytes are arbitrary.
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> special(0, kSpecial.size() - 1);
  std::string s;
  s.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    switch (kind(rng)) {
    case 0:
      s.push_back(kSpecial[special(rng)]);
      break;
    case 1:
      s.push_back(static_cast<char>('a' + byte(rng) % 26));
      break;
    default:
      s.push_back(static_cast<char>(byte(rng)));
      break;
    }
  }
  return s;
}

// Checks the encoder's output alphabet and its length against the source.
void ExpectEncodedShape(const std::string& source, bool spaceAsPlus) {
  const std::string encoded = URLEncode(source, spaceAsPlus);
  std::size_t expectedLength = 0;
  for (unsigned char b : source) {
    // A letter or digit stays one byte, and so does a space in plus mode; every other byte becomes
    // a three-byte escape. For example, "a b~" with plus gives 1+1+1+3 = 6.
    expectedLength += IsAlnum(b) || (b == ' ' && spaceAsPlus) ? 1 : 3;
  }
  ASSERT_EQ(encoded.size(), expectedLength);
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(encoded[i]);
    if (b == '%') {
      // Both hex digits must lie inside the string. An empty encoding never reaches this line, so
      // size() - 1 cannot wrap.
      ASSERT_LE(i + 2, encoded.size() - 1) << "truncated escape at " << i;
      ASSERT_TRUE(IsUpperHex(encoded[i + 1]) && IsUpperHex(encoded[i + 2]))
          << "bad escape at " << i << " in " << Show(encoded.substr(i, 3));
      // Together with the loop's ++i, this steps past the whole escape.
      i += 2;
    } else {
      ASSERT_TRUE(IsAlnum(b) || (b == '+' && spaceAsPlus)) << "unexpected byte at " << i;
    }
  }
}

// Decodes from a buffer of exactly the source's size, so the sanitizer sees any
// read past the end (a std::string would hide it behind its terminator).
std::string DecodeExact(const std::string& source) {
  // The vector holds exactly the source's bytes and nothing after them.
  const std::vector<char> buffer(source.begin(), source.end());
  return URLDecode(std::string_view(buffer.data(), buffer.size()));
}

void ExpectRoundTrip(const std::string& source) {
  for (bool spaceAsPlus : {true, false}) {
    SCOPED_TRACE(spaceAsPlus ? "SpaceAsPlus" : "%20");
    // The decoder turns both "+" and "%20" back into a space, so either mode must round-trip.
    EXPECT_EQ(URLDecode(URLEncode(source, spaceAsPlus)), source);
  }
}

TEST(URLEncodeTest, EdgeCases) {
  for (const auto& c : EncodeCases()) {
    SCOPED_TRACE(Show(c.source));
    EXPECT_EQ(URLEncode(c.source, true), c.withPlus);
    EXPECT_EQ(URLEncode(c.source, false), c.withPercent20);
  }
}

TEST(URLEncodeTest, OutputShapeAndLength) {
  std::mt19937 rng(12345);
  const std::vector<std::string> sources = {AllBytesAscending(), RandomMixedText(rng, 4096)};
  for (const auto& source : sources) {
    for (bool spaceAsPlus : {true, false}) {
      SCOPED_TRACE(spaceAsPlus ? "SpaceAsPlus" : "%20");
      ExpectEncodedShape(source, spaceAsPlus);
    }
  }
}

TEST(URLEncodeTest, IsNotIdempotent) {
  // The first pass gives "a+b%7E". The second pass escapes the "+" as "%2B" and the "%" as "%25".
  EXPECT_EQ(URLEncode(URLEncode("a b~", true), true), "a%2Bb%257E");
}

TEST(URLDecodeTest, EdgeCases) {
  for (const auto& c : DecodeCases()) {
    SCOPED_TRACE(Show(c.source));
    const std::string decoded = DecodeExact(c.source);
    EXPECT_EQ(decoded, c.expected) << "got " << Show(decoded);
  }
}

// Every two-character escape, and every one-character escape cut off by the end.
TEST(URLDecodeTest, EveryEscape) {
  // For a first byte x, "%x" alone is a cut-off escape and must decode to a zero byte. For each
  // second byte y, the value is both digits' value when both are hex, the first digit alone when y
  // is "h" or "H" (so "%4h" gives 0x04), and 0 otherwise.
  for (int x = 0; x < 256; ++x) {
    const int hi = HexDigitValue(static_cast<unsigned char>(x));
    const std::string truncated = "%"s + static_cast<char>(x);
    ASSERT_EQ(DecodeExact(truncated), "\0"s) << Show(truncated);
    for (int y = 0; y < 256; ++y) {
      const int lo = HexDigitValue(static_cast<unsigned char>(y));
      int expected = 0;
      if (hi >= 0 && lo >= 0) {
        expected = hi * 16 + lo;
      } else if (hi >= 0 && (y == 'H' || y == 'h')) {
        expected = hi;
      }
      // The trailing "+" must come out as a space. This shows the escape consumed exactly three
      // bytes even when y is itself "%" or "+".
      const std::string source = "%"s + static_cast<char>(x) + static_cast<char>(y) + "+";
      const std::string decoded = URLDecode(source);
      ASSERT_EQ(decoded, std::string(1, static_cast<char>(expected)) + " ") << Show(source);
    }
  }
}

// A whole escape turns three bytes into one, a cut-off escape turns one or two bytes into one, and
// every other byte maps to one byte, so the output can only shrink.
TEST(URLDecodeTest, NeverLongerThanSource) {
  std::mt19937 rng(777);
  for (std::size_t length : {1u, 2u, 3u, 100u, 5000u}) {
    const std::string source = RandomMixedText(rng, length);
    EXPECT_LE(URLDecode(source).size(), source.size()) << Show(source.substr(0, 64));
  }
}

std::string DecodeInPieces(std::string_view source, const std::vector<std::size_t>& cuts) {
  // The decoder writes through the raw pointer, so target must be sized by URLDecodeRoom first and
  // must not reallocate while the decoder lives. Finish returns the count written, which trims the
  // result.
  std::string target(URLDecodeRoom(source.size()), '?');
  TURLDecoder decoder(target.data());
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    // The cuts must be ascending; equal neighbouring cuts feed an empty piece.
    decoder.Add(source.substr(from, cut - from));
    from = cut;
  }
  decoder.Add(source.substr(from));
  target.resize(decoder.Finish());
  return target;
}

// Pieces cut anywhere (inside escapes, in runs of "%", empty pieces) decode
// as the text joined does.
TEST(URLDecodeTest, InPiecesAsWhole) {
  std::vector<std::string> sources;
  for (const auto& c : DecodeCases()) {
    sources.push_back(c.source);
  }
  sources.insert(sources.end(), {"a%4%41", "%%%%41%", "%%4", "+%2+%", "%4h%", "x%"});
  for (const std::string& source : sources) {
    SCOPED_TRACE(Show(source));
    const std::string whole = URLDecode(source);
    // With i == j, or with a cut at either end, some pieces are empty, and those must decode
    // correctly too.
    for (std::size_t i = 0; i <= source.size(); ++i) {
      for (std::size_t j = i; j <= source.size(); ++j) {
        ASSERT_EQ(DecodeInPieces(source, {i, j}), whole) << "cut at " << i << " and " << j;
      }
    }
  }
  std::mt19937 rng(4242);
  for (int round = 0; round < 50; ++round) {
    std::string source = RandomMixedText(rng, 3000);
    // Runs of "%" longer than a piece.
    source.replace(rng() % 2000, 40, std::string(40, '%'));
    std::vector<std::size_t> cuts;
    // Steps run from 1 to 50 bytes, and the first cut at 0 makes the first piece empty.
    for (std::size_t at = 0; at < source.size(); at += 1 + rng() % 50) {
      cuts.push_back(at);
    }
    ASSERT_EQ(DecodeInPieces(source, cuts), URLDecode(source)) << Show(source.substr(0, 64));
  }
}

struct HexCase {
  std::string text;
  std::int64_t expected;
};

TEST(HexToInt64Test, EdgeCases) {
  // A final "h" or "H" is dropped, but one inside the text gives 0. Any non-hex byte gives 0. Past
  // 16 digits only the low 64 bits remain, so "1" followed by 16 zeros gives 0, and all F's read
  // as -1.
  const std::vector<HexCase> cases = {
      {"", 0},
      {"0", 0},
      {"41", 65},
      {"41h", 65},
      {"41H", 65},
      {"ff", 255},
      {"FFh", 255},
      {"abcdef", 0xABCDEF},
      {"ABCDEFh", 0xABCDEF},
      {"H", 0},
      {"h", 0},
      {"HH", 0},
      {"1H2", 0},
      {"7FFFFFFFFFFFFFFF", INT64_MAX},
      {"FFFFFFFFFFFFFFFF", -1},
      {"8000000000000000", INT64_MIN},
      {"1" + std::string(16, '0'), 0},
      {"123456789ABCDEF01", 0x23456789ABCDEF01},
      {"0x10", 0},
      {"-1", 0},
      {" 1", 0},
      {"1 ", 0},
      {"G", 0},
      {"g", 0},
      {"1\0"s, 0},
      {"1\xE9", 0},
      {std::string(255, '1'), 0x1111111111111111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(HexToInt64(c.text), c.expected);
  }
}

// Beyond 255 characters the whole text is read under the same rules.
TEST(HexToInt64Test, LongTexts) {
  const std::string ones(300, '1');
  EXPECT_EQ(HexToInt64(ones), 0x1111111111111111);
  EXPECT_EQ(HexToInt64(ones + "h"), 0x1111111111111111);
  // The 284 leading zeros plus 16 digits make 300 characters; the zeros add nothing to the value.
  EXPECT_EQ(HexToInt64(std::string(284, '0') + "123456789ABCDEF0"), 0x123456789ABCDEF0);

  std::string badLate = ones;
  // A bad byte far past the 255th character still makes the whole result 0.
  badLate[280] = 'x';
  EXPECT_EQ(HexToInt64(badLate), 0);
  std::string badLast = ones;
  badLast.back() = 'G';
  EXPECT_EQ(HexToInt64(badLast), 0);
}

// Any 64-bit value printed in hex, in either case, with or without "h", and
// behind extra leading digits, parses back to the same bits.
TEST(HexToInt64Test, RandomValuesRoundTrip) {
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t value = rng();
    const auto expected = static_cast<std::int64_t>(value);
    char upper[32];
    char lower[32];
    // The upper-case text is unpadded and the lower-case one is padded to 16 digits. Prefixing
    // "F0f" gives 19 digits, whose top three fall off the 64 bits, so the value still comes back.
    std::snprintf(upper, sizeof upper, "%llX", static_cast<unsigned long long>(value));
    std::snprintf(lower, sizeof lower, "%016llx", static_cast<unsigned long long>(value));
    SCOPED_TRACE(upper);
    EXPECT_EQ(HexToInt64(upper), expected);
    EXPECT_EQ(HexToInt64(std::string(lower) + "H"), expected);
    EXPECT_EQ(HexToInt64("F0f"s + lower), expected);
  }
}

TEST(RoundTripTest, EverySingleByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    ExpectRoundTrip(std::string(1, static_cast<char>(b)));
  }
}

TEST(RoundTripTest, AllBytesAscending) {
  ExpectRoundTrip(AllBytesAscending());
}

TEST(RoundTripTest, RandomLongTexts) {
  std::mt19937 rng(20240601);
  for (std::size_t length : {1000u, 17'000u, 100'000u}) {
    SCOPED_TRACE(length);
    const std::string source = RandomMixedText(rng, length);
    ExpectRoundTrip(source);
    ExpectEncodedShape(source, true);
  }
}

// Decoding then encoding does not give the input back.
TEST(RoundTripTest, ConverseDoesNotHold) {
  // "%7e" decodes to "~", which the encoder escapes again, in upper case. "a b" decodes to itself,
  // but its space then encodes as "+".
  EXPECT_EQ(URLEncode(URLDecode("%7e"), true), "%7E");
  EXPECT_EQ(URLEncode(URLDecode("a b"), true), "a+b");
}

} // namespace
