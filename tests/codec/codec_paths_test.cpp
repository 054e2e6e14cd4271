// Each of the codec's kernels against a plain reference, on inputs of every
// length 0-300 placed at every offset 0-63 from a 64-byte boundary, in
// buffers of exactly the input's size so that the sanitizers see any read or
// write past either end.

#include "codec/codec_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- Reference: the rules written out byte by byte, nothing shared with the codec.

bool IsLetterOrDigit(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

std::string ReferenceEncode(std::string_view source, bool spaceAsPlus) {
  static const char digits[] = "0123456789ABCDEF";
  std::string result;
  for (char c : source) {
    const auto b = static_cast<unsigned char>(c);
    if (IsLetterOrDigit(b)) {
      result += c;
    } else if (b == ' ' && spaceAsPlus) {
      result += '+';
    } else {
      result += '%';
      result += digits[b >> 4];
      result += digits[b & 15];
    }
  }
  return result;
}

// Upper-case, drop one final "H", then read hex digits; anything else gives 0.
std::uint8_t ReferenceEscape(char first, char second) {
  std::string text = {first, second};
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (text.back() == 'H') {
    text.pop_back();
  }
  unsigned value = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 16 + static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    } else {
      return 0;
    }
  }
  return static_cast<std::uint8_t>(value);
}

std::string ReferenceDecode(std::string_view source) {
  std::string result;
  std::size_t p = 0;
  while (p < source.size()) {
    if (source[p] == '%') {
      const char first = p + 1 < source.size() ? source[p + 1] : '\0';
      const char second = p + 2 < source.size() ? source[p + 2] : '\0';
      result += static_cast<char>(ReferenceEscape(first, second));
      p += 3;
    } else if (source[p] == '+') {
      result += ' ';
      p += 1;
    } else {
      result += source[p];
      p += 1;
    }
  }
  return result;
}

// ---- Inputs.

std::string Show(std::string_view s) {
  std::string out = "\"";
  for (unsigned char b : s) {
    if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
      out.push_back(static_cast<char>(b));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  return out + "\"";
}

char PickFrom(std::minstd_rand& rng, std::string_view symbols) {
  return symbols[std::uniform_int_distribution<std::size_t>(0, symbols.size() - 1)(rng)];
}

char AnyByte(std::minstd_rand& rng) {
  return static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
}

struct TInputKind {
  const char* Name;
  char (*Pick)(std::minstd_rand&);
  // Ends the input with "%" or "%" and one character.
  bool CutShort;
};

const TInputKind kInputKinds[] = {
    {"AnyBytes", AnyByte, false},
    // Long runs of letters and digits, for the blocks that need no escape.
    {"MostlyLetters",
     [](std::minstd_rand& rng) {
       const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
       return roll == 0 ? ' ' : roll == 1 ? AnyByte(rng) : PickFrom(rng, "abcXYZ019");
     },
     false},
    // Escapes that swallow other escapes' "%" ("%%41", "%4%").
    {"DensePercent", [](std::minstd_rand& rng) { return PickFrom(rng, "%%%%%41aFz+"); }, false},
    {"DensePlus", [](std::minstd_rand& rng) { return PickFrom(rng, "++++ %2Bb"); }, false},
    // Hex digits of both cases and the final "H" that the parser drops.
    {"HexAndH", [](std::minstd_rand& rng) { return PickFrom(rng, "%%09afAFgGhH"); }, false},
    {"CutShortEscapes", [](std::minstd_rand& rng) { return PickFrom(rng, "%%%4aFhH "); }, true},
    // Bytes from 0x80 up, whose low bits look like letters and digits.
    {"HighBytes",
     [](std::minstd_rand& rng) {
       const int roll = std::uniform_int_distribution<int>(0, 5)(rng);
       return roll == 0   ? '%'
              : roll == 1 ? PickFrom(rng, "4aH+")
                          : static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
     },
     false},
};

std::string MakeInput(const TInputKind& kind, std::minstd_rand& rng, std::size_t length) {
  std::string s(length, '\0');
  for (char& c : s) {
    c = kind.Pick(rng);
  }
  if (kind.CutShort && length > 0) {
    const bool oneAfter = length > 1 && rng() % 2 == 0;
    if (oneAfter) {
      s[length - 2] = '%';
    } else {
      s[length - 1] = '%';
    }
  }
  return s;
}

// A copy of the input that ends exactly where its allocation ends and starts
// `offset` bytes past a 64-byte boundary.
class TPlacedInput {
public:
  TPlacedInput(std::string_view text, std::size_t offset)
      : FBase(static_cast<char*>(::operator new (offset + text.size(), std::align_val_t{64}))),
        FData(FBase + offset), FSize(text.size()) {
    std::copy(text.begin(), text.end(), FData);
  }
  ~TPlacedInput() { ::operator delete (FBase, std::align_val_t{64}); }
  TPlacedInput(const TPlacedInput&) = delete;
  TPlacedInput& operator=(const TPlacedInput&) = delete;

  const char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

private:
  char* FBase;
  char* FData;
  std::size_t FSize;
};

constexpr std::size_t kMaxLength = 300;
constexpr std::size_t kOffsets = 64;

// ---- Tests, one for each path and kind of input.

struct TCase {
  const TCodecPath* Path;
  const TInputKind* Kind;
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.Path->Name << " path, " << c.Kind->Name;
}

std::vector<TCase> AllCases() {
  std::vector<TCase> cases;
  for (const TCodecPath& path : CodecPaths()) {
    for (const TInputKind& kind : kInputKinds) {
      cases.push_back({&path, &kind});
    }
  }
  return cases;
}

class CodecPathTest : public testing::TestWithParam<TCase> {
protected:
  void SetUp() override {
    if (!GetParam().Path->Supported()) {
      GTEST_SKIP() << "this CPU lacks " << GetParam().Path->Needs << " for the "
                   << GetParam().Path->Name << " path";
    }
  }

  // For every length, makes an input and what `expect` says of it, then runs
  // `check` with that input at every offset. Stops at the first failure and
  // names its input (built only then: it is slow).
  template <class TExpect, class TCheck> void ForEveryPlacement(TExpect expect, TCheck check) {
    std::minstd_rand rng(20260601);
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
      const std::string text = MakeInput(*GetParam().Kind, rng, length);
      const auto expected = expect(text);
      for (std::size_t offset = 0; offset < kOffsets; ++offset) {
        check(TPlacedInput(text, offset), expected);
        if (HasFailure()) {
          ADD_FAILURE() << "at length " << length << ", offset " << offset << ", input "
                        << Show(text);
          return;
        }
      }
    }
  }
};

TEST_P(CodecPathTest, EncodeMatchesReference) {
  const TEncodeKernel encode = GetParam().Path->Encode;
  for (bool spaceAsPlus : {true, false}) {
    SCOPED_TRACE(spaceAsPlus ? "SpaceAsPlus" : "%20");
    ForEveryPlacement([&](const std::string& text) { return ReferenceEncode(text, spaceAsPlus); },
                      [&](const TPlacedInput& input, const std::string& expected) {
                        std::vector<char> target(3 * input.Size());
                        const std::size_t written =
                            encode(input.Data(), input.Size(), target.data(), spaceAsPlus);
                        ASSERT_LE(written, target.size());
                        ASSERT_EQ(std::string_view(target.data(), written), expected);
                      });
  }
}

TEST_P(CodecPathTest, DecodeMatchesReference) {
  const TDecodeKernel decode = GetParam().Path->Decode;
  ForEveryPlacement([](const std::string& text) { return ReferenceDecode(text); },
                    [&](const TPlacedInput& input, const std::string& expected) {
                      std::vector<char> target(input.Size());
                      const std::size_t written = decode(input.Data(), input.Size(), target.data());
                      ASSERT_LE(written, target.size());
                      ASSERT_EQ(std::string_view(target.data(), written), expected);
                    });
}

// Decoding what the path encoded gives the input back. The encoded form is
// dense in well-formed escapes, which the other inputs rarely are; its offset
// moves with the length.
TEST_P(CodecPathTest, DecodeUndoesEncode) {
  const TCodecPath& path = *GetParam().Path;
  std::minstd_rand rng(7);
  for (std::size_t length = 0; length <= kMaxLength; ++length) {
    const std::string text = MakeInput(*GetParam().Kind, rng, length);
    std::vector<char> encoded(3 * length);
    encoded.resize(path.Encode(text.data(), length, encoded.data(), true));
    const TPlacedInput placed(std::string_view(encoded.data(), encoded.size()), length % kOffsets);
    std::vector<char> decoded(placed.Size());
    decoded.resize(path.Decode(placed.Data(), placed.Size(), decoded.data()));
    ASSERT_EQ(std::string_view(decoded.data(), decoded.size()), text) << "input " << Show(text);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CodecPathTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<TCase>& info) {
                           return std::string(info.param.Path->Name) + "_" + info.param.Kind->Name;
                         });

TEST(CodecDispatchTest, PicksTheWidestSupportedPath) {
  const TCodecPath* widest = nullptr;
  for (const TCodecPath& path : CodecPaths()) {
    if (path.Supported()) {
      widest = &path;
    }
  }
  ASSERT_NE(widest, nullptr);
  EXPECT_STREQ(BestCodecPath().Name, widest->Name);
}

TEST(CodecDispatchTest, ScalarPathComesFirstAndAlwaysRuns) {
  ASSERT_FALSE(CodecPaths().empty());
  EXPECT_STREQ(CodecPaths().front().Name, "scalar");
  EXPECT_TRUE(CodecPaths().front().Supported());
}

} // namespace
