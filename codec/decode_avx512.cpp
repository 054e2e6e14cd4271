#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include <bit>
#include <cstdint>
#include <immintrin.h>

#define VELLORAN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")))

namespace {

// Escapes in source order: a "%" that is one of the two characters of an
// earlier escape is not an escape of its own ("%%41").
std::uint64_t ChainedEscapes(std::uint64_t percent) {
  std::uint64_t live = 0;
  while (percent != 0) {
    const int at = std::countr_zero(percent);
    live |= std::uint64_t{1} << at;
    percent &= ~(std::uint64_t{7} << at);
  }
  return live;
}

// Digit values of the bytes that are hex digits, either case; `valid` marks them.
VELLORAN_AVX512 __m512i HexDigits(__m512i v, __mmask64& valid) {
  const __m512i digit = _mm512_sub_epi8(v, _mm512_set1_epi8('0'));
  const __m512i letter =
      _mm512_sub_epi8(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
  const __mmask64 isDigit = _mm512_cmple_epu8_mask(digit, _mm512_set1_epi8(9));
  const __mmask64 isLetter = _mm512_cmple_epu8_mask(letter, _mm512_set1_epi8(5));
  valid = isDigit | isLetter;
  return _mm512_maskz_mov_epi8(
      valid,
      _mm512_mask_blend_epi8(isLetter, digit, _mm512_add_epi8(letter, _mm512_set1_epi8(10))));
}

} // namespace

VELLORAN_AVX512 std::size_t DecodeAvx512(const char* source, std::size_t size, char* target) {
  char* out = target;
  std::size_t p = 0;
  // Each lane also looks at the two bytes after it, so a block reads 66.
  while (p + 66 <= size) {
    const __m512i v = _mm512_loadu_si512(static_cast<const void*>(source + p));
    const __mmask64 plus = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('+'));
    const __m512i passed = _mm512_mask_mov_epi8(v, plus, _mm512_set1_epi8(' '));
    const std::uint64_t percent = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('%'));
    if (percent == 0) {
      // The output never runs ahead of the input, so a whole block fits.
      _mm512_storeu_si512(static_cast<void*>(out), passed);
      out += 64;
      p += 64;
      continue;
    }
    const bool chained = (percent & ((percent << 1) | (percent << 2))) != 0;
    const std::uint64_t escapes = chained ? ChainedEscapes(percent) : percent;

    const __m512i first = _mm512_loadu_si512(static_cast<const void*>(source + p + 1));
    const __m512i second = _mm512_loadu_si512(static_cast<const void*>(source + p + 2));
    __mmask64 highValid;
    __mmask64 lowValid;
    const __m512i high = HexDigits(first, highValid);
    const __m512i low = HexDigits(second, lowValid);
    // A final "H" is dropped, so "%4h" is the digit alone.
    const __mmask64 lowIsH = _mm512_cmpeq_epi8_mask(_mm512_or_si512(second, _mm512_set1_epi8(0x20)),
                                                    _mm512_set1_epi8('h'));
    // High digits are at most 15, so the 16-bit shift moves nothing across bytes.
    __m512i value = _mm512_maskz_mov_epi8(highValid & lowValid,
                                          _mm512_or_si512(_mm512_slli_epi16(high, 4), low));
    value = _mm512_mask_mov_epi8(value, highValid & lowIsH, high);

    const __m512i decoded = _mm512_mask_mov_epi8(passed, escapes, value);
    const std::uint64_t keep = ~((escapes << 1) | (escapes << 2));
    _mm512_storeu_si512(static_cast<void*>(out), _mm512_maskz_compress_epi8(keep, decoded));
    out += std::popcount(keep);
    // An escape in the last two lanes takes its characters from the next block.
    p += 64 + ((escapes >> 62) & 1) + 2 * (escapes >> 63);
  }
  return static_cast<std::size_t>(out - target) + DecodeScalar(source + p, size - p, out);
}

#endif
