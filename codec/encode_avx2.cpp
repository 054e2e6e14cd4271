#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include "codec/codec_tables.h"

#include <array>
#include <cstdint>
#include <immintrin.h>

#define VELLORAN_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace {

// Four source bytes are laid out as four 4-byte slots (first byte, high digit,
// low digit, unused); for each 4-bit mask of the slots that are escapes, the
// byte shuffle that packs what the slots need, and how many bytes that is.
struct TGroupPack {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 16> Shuffle;
  std::array<std::uint8_t, 16> Length;
};

constexpr TGroupPack kGroupPack = [] {
  TGroupPack pack{};
  for (unsigned escapes = 0; escapes < 16; ++escapes) {
    unsigned to = 0;
    for (unsigned slot = 0; slot < 4; ++slot) {
      pack.Shuffle[escapes][to++] = static_cast<std::uint8_t>(4 * slot);
      if ((escapes >> slot) & 1) {
        pack.Shuffle[escapes][to++] = static_cast<std::uint8_t>(4 * slot + 1);
        pack.Shuffle[escapes][to++] = static_cast<std::uint8_t>(4 * slot + 2);
      }
    }
    pack.Length[escapes] = static_cast<std::uint8_t>(to);
    // Lanes past the packed bytes are zeroed; the next group overwrites them.
    while (to < 16) {
      pack.Shuffle[escapes][to++] = 0x80;
    }
  }
  return pack;
}();

// The digits once for each 128-bit lane, where the byte shuffle looks them up.
alignas(32) constexpr std::array<char, 32> kHexDigits = [] {
  std::array<char, 32> digits{};
  for (int i = 0; i < 32; ++i) {
    digits[i] = "0123456789ABCDEF"[i % 16];
  }
  return digits;
}();

// 0xFF in each lane whose byte lies in [lo, hi]: shifting the range down to
// start at -128 turns the unsigned test into one signed compare.
VELLORAN_AVX2 __m256i InRange(__m256i v, char lo, char hi) {
  const __m256i shifted = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(-128 - lo)));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))), shifted);
}

// Writes the four source bytes laid out in `slots`, given which are escapes.
VELLORAN_AVX2 char* PackGroup(__m128i slots, unsigned escapes, char* out) {
  const unsigned index = escapes & 15;
  const __m128i shuffle =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kGroupPack.Shuffle[index].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(slots, shuffle));
  return out + kGroupPack.Length[index];
}

} // namespace

VELLORAN_AVX2 std::size_t EncodeAvx2(const char* source, std::size_t size, char* target,
                                     bool SpaceAsPlus) {
  const __m256i hexDigits = _mm256_load_si256(reinterpret_cast<const __m256i*>(kHexDigits.data()));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  char* out = target;
  std::size_t i = 0;
  // The last group of a block stores 16 bytes from at most 3 * (i + 28) on,
  // which stays within 3 * size while two more source bytes follow the block.
  while (i + 34 <= size) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i literal = _mm256_or_si256(
        InRange(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a', 'z'), InRange(v, '0', '9'));
    if (_mm256_movemask_epi8(literal) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
      out += 32;
      i += 32;
      continue;
    }
    const __m256i space = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '));
    const __m256i kept = SpaceAsPlus ? _mm256_or_si256(literal, space) : literal;
    __m256i first = _mm256_blendv_epi8(_mm256_set1_epi8('%'), v, kept);
    if (SpaceAsPlus) {
      first = _mm256_blendv_epi8(first, _mm256_set1_epi8('+'), space);
    }
    const auto escapes = ~static_cast<unsigned>(_mm256_movemask_epi8(kept));
    const __m256i high =
        _mm256_shuffle_epi8(hexDigits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(hexDigits, _mm256_and_si256(v, nibble));

    // Unpacking works within each 128-bit half: the halves hold source bytes
    // 0-15 and 16-31.
    const __m256i firstHighLo = _mm256_unpacklo_epi8(first, high);
    const __m256i firstHighHi = _mm256_unpackhi_epi8(first, high);
    const __m256i lowLo = _mm256_unpacklo_epi8(low, zero);
    const __m256i lowHi = _mm256_unpackhi_epi8(low, zero);
    const __m256i slots0 = _mm256_unpacklo_epi16(firstHighLo, lowLo); // 0-3, 16-19
    const __m256i slots1 = _mm256_unpackhi_epi16(firstHighLo, lowLo); // 4-7, 20-23
    const __m256i slots2 = _mm256_unpacklo_epi16(firstHighHi, lowHi); // 8-11, 24-27
    const __m256i slots3 = _mm256_unpackhi_epi16(firstHighHi, lowHi); // 12-15, 28-31
    out = PackGroup(_mm256_castsi256_si128(slots0), escapes, out);
    out = PackGroup(_mm256_castsi256_si128(slots1), escapes >> 4, out);
    out = PackGroup(_mm256_castsi256_si128(slots2), escapes >> 8, out);
    out = PackGroup(_mm256_castsi256_si128(slots3), escapes >> 12, out);
    out = PackGroup(_mm256_extracti128_si256(slots0, 1), escapes >> 16, out);
    out = PackGroup(_mm256_extracti128_si256(slots1, 1), escapes >> 20, out);
    out = PackGroup(_mm256_extracti128_si256(slots2, 1), escapes >> 24, out);
    out = PackGroup(_mm256_extracti128_si256(slots3, 1), escapes >> 28, out);
    i += 32;
  }
  return static_cast<std::size_t>(out - target) +
         EncodeScalar(source + i, size - i, out, SpaceAsPlus);
}

#endif
