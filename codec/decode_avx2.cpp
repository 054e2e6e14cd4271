#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include "codec/codec_tables.h"

#include <array>
#include <bit>
#include <cstdint>
#include <immintrin.h>

#define VELLORAN_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace {

// For each 8-bit mask of lanes to keep, the byte shuffle that packs those
// lanes of an 8-byte group to its front.
constexpr std::array<std::uint64_t, 256> kPackShuffle = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::uint64_t shuffle = 0;
    unsigned to = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane) & 1) {
        shuffle |= std::uint64_t{lane} << (8 * to++);
      }
    }
    table[mask] = shuffle;
  }
  return table;
}();

// 0xFF in each lane whose byte lies in [lo, hi]: shifting the range down to
// start at -128 turns the unsigned test into one signed compare.
VELLORAN_AVX2 __m256i InRange(__m256i v, char lo, char hi) {
  const __m256i shifted = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(-128 - lo)));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))), shifted);
}

// Digit values of the bytes that are hex digits, either case, else 0; `valid`
// is 0xFF in their lanes.
VELLORAN_AVX2 __m256i HexDigits(__m256i v, __m256i& valid) {
  const __m256i folded = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
  const __m256i isDigit = InRange(v, '0', '9');
  const __m256i isLetter = InRange(folded, 'a', 'f');
  valid = _mm256_or_si256(isDigit, isLetter);
  const __m256i digit = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
  const __m256i letter = _mm256_sub_epi8(folded, _mm256_set1_epi8('a' - 10));
  return _mm256_or_si256(_mm256_and_si256(isDigit, digit), _mm256_and_si256(isLetter, letter));
}

// In each lane, the byte of an escape whose two characters are the lanes of
// `first` and `second`.
VELLORAN_AVX2 __m256i EscapeBytes(__m256i first, __m256i second) {
  __m256i highValid;
  __m256i lowValid;
  const __m256i high = HexDigits(first, highValid);
  const __m256i low = HexDigits(second, lowValid);
  // A final "H" is dropped, so "%4h" is the digit alone.
  const __m256i lowIsH =
      _mm256_cmpeq_epi8(_mm256_or_si256(second, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('h'));
  // High digits are at most 15, so the 16-bit shift moves nothing across bytes.
  const __m256i both = _mm256_and_si256(_mm256_and_si256(highValid, lowValid),
                                        _mm256_or_si256(_mm256_slli_epi16(high, 4), low));
  return _mm256_or_si256(both, _mm256_and_si256(lowIsH, high));
}

// 0xFF in the lanes whose bit is set.
VELLORAN_AVX2 __m256i LanesOf(std::uint32_t bits) {
  const __m256i spread =
      _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                          _mm256_setr_epi64x(0x0000000000000000, 0x0101010101010101,
                                             0x0202020202020202, 0x0303030303030303));
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
  return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// Escapes in source order: a "%" that is one of the two characters of an
// earlier escape is not an escape of its own ("%%41").
std::uint32_t ChainedEscapes(std::uint32_t percent) {
  std::uint32_t live = 0;
  while (percent != 0) {
    const int at = std::countr_zero(percent);
    live |= std::uint32_t{1} << at;
    percent &= ~(std::uint32_t{7} << at);
  }
  return live;
}

// Writes the lanes of an 8-byte group that `keep` marks, packed.
VELLORAN_AVX2 char* PackGroup(__m128i lanes, unsigned keep, bool highHalf, char* out) {
  __m128i shuffle = _mm_cvtsi64_si128(static_cast<long long>(kPackShuffle[keep]));
  if (highHalf) {
    shuffle = _mm_add_epi8(shuffle, _mm_set1_epi8(8));
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(lanes, shuffle));
  return out + std::popcount(keep);
}

} // namespace

VELLORAN_AVX2 std::size_t DecodeAvx2(const char* source, std::size_t size, char* target) {
  char* out = target;
  std::size_t p = 0;
  // Each lane also looks at the two bytes after it, so a block reads 34.
  while (p + 34 <= size) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p));
    const __m256i passed =
        _mm256_blendv_epi8(v, _mm256_set1_epi8(' '), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('+')));
    const auto percent = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('%'))));
    // The output never runs ahead of the input, so a whole block fits.
    if (percent == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), passed);
      out += 32;
      p += 32;
      continue;
    }
    if ((percent & (percent - 1)) == 0) {
      // One escape: the run before it lands in place, the escape is
      // read directly and the next block starts after it.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), passed);
      const auto run = static_cast<std::size_t>(std::countr_zero(percent));
      out += run;
      *out++ = codec_tables::EscapeByte(source[p + run + 1], source[p + run + 2]);
      p += run + 3;
      continue;
    }
    const std::uint64_t wide = percent;
    const bool chained = (wide & ((wide << 1) | (wide << 2))) != 0;
    const std::uint32_t escapes = chained ? ChainedEscapes(percent) : percent;

    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p + 1));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p + 2));
    const __m256i decoded =
        _mm256_blendv_epi8(passed, EscapeBytes(first, second), LanesOf(escapes));
    const auto keep = static_cast<std::uint32_t>(~((escapes << 1) | (escapes << 2)));
    const __m128i low = _mm256_castsi256_si128(decoded);
    const __m128i high = _mm256_extracti128_si256(decoded, 1);
    out = PackGroup(low, keep & 0xFF, false, out);
    out = PackGroup(low, (keep >> 8) & 0xFF, true, out);
    out = PackGroup(high, (keep >> 16) & 0xFF, false, out);
    out = PackGroup(high, keep >> 24, true, out);
    // An escape in the last two lanes takes its characters from the next block.
    p += 32 + ((escapes >> 30) & 1) + 2 * (escapes >> 31);
  }
  return static_cast<std::size_t>(out - target) + DecodeScalar(source + p, size - p, out);
}

#endif
