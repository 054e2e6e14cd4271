#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include <array>
#include <bit>
#include <cstdint>
#include <immintrin.h>

#define VELLORAN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")))

namespace {

// A 64-byte block is expanded a quarter at a time: the 16 source bytes of a
// quarter become 16 three-byte slots (first byte, high digit, low digit) that
// are then compressed to what each byte needs.
struct TSlotIndex {
  // Picks the first byte of slot k from the first vector and its high digit
  // from the second.
  alignas(64) std::array<std::array<std::uint8_t, 64>, 4> FirstAndHigh;
  // Picks the low digit of slot k.
  alignas(64) std::array<std::array<std::uint8_t, 64>, 4> Low;
};

constexpr TSlotIndex kSlotIndex = [] {
  TSlotIndex index{};
  for (int q = 0; q < 4; ++q) {
    for (int k = 0; k < 16; ++k) {
      index.FirstAndHigh[q][3 * k] = static_cast<std::uint8_t>(16 * q + k);
      index.FirstAndHigh[q][3 * k + 1] = static_cast<std::uint8_t>(64 + 16 * q + k);
      index.Low[q][3 * k + 2] = static_cast<std::uint8_t>(16 * q + k);
    }
  }
  return index;
}();

// Bit 3k + offset set for each of the 16 slots.
constexpr std::uint64_t SlotBits(int offset) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 16; ++k) {
    bits |= std::uint64_t{1} << (3 * k + offset);
  }
  return bits;
}

constexpr std::uint64_t kSlotFirst = SlotBits(0);
constexpr std::uint64_t kSlotHigh = SlotBits(1);
constexpr std::uint64_t kSlotLow = SlotBits(2);

// The digits once for each 128-bit lane, where the byte shuffle looks them up.
alignas(64) constexpr std::array<char, 64> kHexDigits = [] {
  std::array<char, 64> digits{};
  for (int i = 0; i < 64; ++i) {
    digits[i] = "0123456789ABCDEF"[i % 16];
  }
  return digits;
}();

VELLORAN_AVX512 __mmask64 LiteralMask(__m512i v) {
  const __m512i folded = _mm512_or_si512(v, _mm512_set1_epi8(0x20));
  const __mmask64 letter =
      _mm512_cmple_epu8_mask(_mm512_sub_epi8(folded, _mm512_set1_epi8('a')), _mm512_set1_epi8(25));
  const __mmask64 digit =
      _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(9));
  return letter | digit;
}

// Expands one quarter of the block and returns where the output goes on.
VELLORAN_AVX512 char* ExpandQuarter(int q, std::uint64_t escaped, __m512i first, __m512i high,
                                    __m512i low, char* out) {
  const __m512i pickFirstAndHigh =
      _mm512_load_si512(static_cast<const void*>(kSlotIndex.FirstAndHigh[q].data()));
  const __m512i pickLow = _mm512_load_si512(static_cast<const void*>(kSlotIndex.Low[q].data()));
  __m512i slots = _mm512_permutex2var_epi8(first, pickFirstAndHigh, high);
  slots = _mm512_mask_permutexvar_epi8(slots, kSlotLow, pickLow, low);
  const std::uint64_t quarter = (escaped >> (16 * q)) & 0xFFFF;
  const std::uint64_t keep =
      kSlotFirst | _pdep_u64(quarter, kSlotHigh) | _pdep_u64(quarter, kSlotLow);
  const int count = std::popcount(keep);
  _mm512_mask_storeu_epi8(out, (std::uint64_t{1} << count) - 1,
                          _mm512_maskz_compress_epi8(keep, slots));
  return out + count;
}

} // namespace

VELLORAN_AVX512 std::size_t EncodeAvx512(const char* source, std::size_t size, char* target,
                                         bool SpaceAsPlus) {
  const __m512i hexDigits = _mm512_load_si512(static_cast<const void*>(kHexDigits.data()));
  const __m512i nibble = _mm512_set1_epi8(0x0F);
  char* out = target;
  std::size_t i = 0;
  while (i + 64 <= size) {
    const __m512i v = _mm512_loadu_si512(static_cast<const void*>(source + i));
    const __mmask64 literal = LiteralMask(v);
    if (literal == ~__mmask64{0}) {
      _mm512_storeu_si512(static_cast<void*>(out), v);
      out += 64;
      i += 64;
      continue;
    }
    const __mmask64 space = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
    const __mmask64 escaped = SpaceAsPlus ? ~(literal | space) : ~literal;
    __m512i first = _mm512_mask_blend_epi8(escaped, v, _mm512_set1_epi8('%'));
    if (SpaceAsPlus) {
      first = _mm512_mask_mov_epi8(first, space, _mm512_set1_epi8('+'));
    }
    const __m512i high =
        _mm512_shuffle_epi8(hexDigits, _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble));
    const __m512i low = _mm512_shuffle_epi8(hexDigits, _mm512_and_si512(v, nibble));
    out = ExpandQuarter(0, escaped, first, high, low, out);
    out = ExpandQuarter(1, escaped, first, high, low, out);
    out = ExpandQuarter(2, escaped, first, high, low, out);
    out = ExpandQuarter(3, escaped, first, high, low, out);
    i += 64;
  }
  return static_cast<std::size_t>(out - target) +
         EncodeScalar(source + i, size - i, out, SpaceAsPlus);
}

#endif
