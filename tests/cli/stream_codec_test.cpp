// The stream converter against the codec on the whole input: whatever the
// chunks, the output must be the same.
#include "cli/StreamCodec.h"
#include "codec/urlcodec.h"
#include "tests/codec/CodecCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

namespace {

// Feeds Input cut at the given positions (ascending), then finishes. The
// decoder may hold back only the start of one escape between chunks.
std::string Convert(TStreamCodec& Codec, std::string_view Input,
                    const std::vector<std::size_t>& Cuts) {
  std::string Out;
  std::size_t From = 0;
  auto Feed = [&](std::size_t To) {
    std::string Piece;
    Codec.Feed(Input.substr(From, To - From), Piece);
    Out += Piece;
    From = To;
    if (auto* Decoder = dynamic_cast<TStreamDecoder*>(&Codec)) {
      const std::string_view Pending = Decoder->Pending();
      EXPECT_LE(Pending.size(), 2u);
      EXPECT_TRUE(Pending.empty() || Pending.front() == '%') << Show(std::string(Pending));
    }
  };
  for (std::size_t Cut : Cuts) {
    Feed(Cut);
  }
  Feed(Input.size());
  std::string Piece;
  Codec.Finish(Piece);
  return Out + Piece;
}

std::vector<std::size_t> EveryChunkOf(std::size_t Size, std::size_t Length) {
  std::vector<std::size_t> Cuts;
  for (std::size_t Cut = Size; Cut < Length; Cut += Size) {
    Cuts.push_back(Cut);
  }
  return Cuts;
}

std::string Decode(std::string_view Input, const std::vector<std::size_t>& Cuts) {
  TStreamDecoder Decoder;
  return Convert(Decoder, Input, Cuts);
}

std::string Encode(std::string_view Input, bool SpaceAsPlus, const std::vector<std::size_t>& Cuts) {
  TStreamEncoder Encoder(SpaceAsPlus);
  return Convert(Encoder, Input, Cuts);
}

// Every way of cutting a short input: each of the gaps between its bytes is
// cut or not.
template <typename Check> void ForEveryCutting(std::size_t Length, Check CheckCuts) {
  ASSERT_LE(Length, 16u);
  const std::size_t Gaps = Length > 0 ? Length - 1 : 0;
  for (unsigned Mask = 0; Mask < (1u << Gaps); ++Mask) {
    std::vector<std::size_t> Cuts;
    for (std::size_t Gap = 0; Gap < Gaps; ++Gap) {
      if (Mask & (1u << Gap)) {
        Cuts.push_back(Gap + 1);
      }
    }
    CheckCuts(Cuts);
  }
}

TEST(StreamDecoderTest, TableCasesCutEveryWay) {
  for (const auto& c : DecodeCases()) {
    SCOPED_TRACE(Show(c.source));
    ForEveryCutting(c.source.size(), [&](const std::vector<std::size_t>& Cuts) {
      ASSERT_EQ(Decode(c.source, Cuts), c.expected) << "cuts " << ::testing::PrintToString(Cuts);
    });
  }
}

TEST(StreamEncoderTest, TableCasesAtEveryChunkSize) {
  for (const auto& c : EncodeCases()) {
    SCOPED_TRACE(Show(c.source));
    for (std::size_t Size = 1; Size <= c.source.size() + 1; ++Size) {
      SCOPED_TRACE(Size);
      const std::vector<std::size_t> Cuts = EveryChunkOf(Size, c.source.size());
      EXPECT_EQ(Encode(c.source, true, Cuts), c.withPlus);
      EXPECT_EQ(Encode(c.source, false, Cuts), c.withPercent20);
    }
  }
}

// Each kind of escape, whole, cut off or run into another, at every offset
// from the front, read at every chunk size up to past the input's length.
TEST(StreamDecoderTest, EscapesAtEveryOffsetAndChunkSize) {
  const std::vector<std::string> Escapes = {
      "%41", "%4a", "%4h", "%zz", "%%41", "%+1", "%%%", "%%%%%", "%4", "%", "%"s + '\0' + "1",
  };
  for (const std::string& Escape : Escapes) {
    for (std::size_t Offset = 0; Offset <= 7; ++Offset) {
      for (const std::string& Tail : {""s, "x"s, "yz"s, "+q%41r"s}) {
        const std::string Input = std::string(Offset, 'a') + Escape + Tail;
        const std::string Expected = URLDecode(Input);
        SCOPED_TRACE(Show(Input));
        for (std::size_t Size = 1; Size <= Input.size() + 1; ++Size) {
          ASSERT_EQ(Decode(Input, EveryChunkOf(Size, Input.size())), Expected) << "chunk " << Size;
        }
      }
    }
  }
}

// A "%" held back must wait as long as it takes, through empty chunks too.
TEST(StreamDecoderTest, PendingEscapeSurvivesEmptyChunks) {
  const std::string Input = "a%4";
  const std::string Rest = "1b%";
  TStreamDecoder Decoder;
  std::string Out;
  Decoder.Feed(Input, Out);
  EXPECT_EQ(Out, "a");
  EXPECT_EQ(Decoder.Pending(), "%4");
  Decoder.Feed("", Out);
  EXPECT_EQ(Decoder.Pending(), "%4");
  Decoder.Feed(Rest, Out);
  EXPECT_EQ(Out, "aAb");
  EXPECT_EQ(Decoder.Pending(), "%");
  Decoder.Finish(Out);
  EXPECT_EQ(Out, "aAb\0"s);
  EXPECT_EQ(Decoder.Pending(), "");
}

// Long texts thick with "%", "+" and hex digits, at many chunk sizes: small
// ones put a boundary at every offset of the escapes, odd ones drift across.
TEST(StreamCodecTest, LongMixedTextsAtManyChunkSizes) {
  std::mt19937 Rng(4242);
  const std::string Alphabet = "%%%+4aAhHz\0\xE9 "s;
  std::uniform_int_distribution<std::size_t> Pick(0, Alphabet.size() - 1);
  std::string Input(20'000, '\0');
  for (char& C : Input) {
    C = Alphabet[Pick(Rng)];
  }
  const std::string Decoded = URLDecode(Input);
  const std::string Encoded = URLEncode(Input, true);
  std::vector<std::size_t> Sizes;
  for (std::size_t Size = 1; Size <= 40; ++Size) {
    Sizes.push_back(Size);
  }
  for (std::size_t Size : {63u, 64u, 65u, 1000u, 4097u, 19'999u, 20'000u, 65'536u}) {
    Sizes.push_back(Size);
  }
  for (std::size_t Size : Sizes) {
    SCOPED_TRACE(Size);
    ASSERT_EQ(Decode(Input, EveryChunkOf(Size, Input.size())), Decoded);
    ASSERT_EQ(Encode(Input, true, EveryChunkOf(Size, Input.size())), Encoded);
  }
}

// Every byte value, with chunks cut at every position.
TEST(StreamCodecTest, EveryByteValueRoundTrips) {
  const std::string Bytes = AllBytesAscending();
  for (bool SpaceAsPlus : {true, false}) {
    const std::string Encoded = URLEncode(Bytes, SpaceAsPlus);
    for (std::size_t Cut = 0; Cut <= Encoded.size(); ++Cut) {
      SCOPED_TRACE(Cut);
      ASSERT_EQ(Decode(Encoded, {Cut}), Bytes);
    }
    for (std::size_t Cut = 0; Cut <= Bytes.size(); ++Cut) {
      ASSERT_EQ(Encode(Bytes, SpaceAsPlus, {Cut}), Encoded);
    }
  }
}

} // namespace
