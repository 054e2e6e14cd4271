#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_X86)

#include "codec/codec_tables.h"

#include <bit>
#include <emmintrin.h>

namespace {

// 0xFF in each lane whose byte lies in [lo, hi]: shifting the range down to
// start at -128 turns the unsigned test into one signed compare.
__m128i InRange(__m128i v, char lo, char hi) {
  const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
}

// Digit values of the bytes that are hex digits, either case, else 0; `valid`
// is 0xFF in their lanes.
__m128i HexDigits(__m128i v, __m128i& valid) {
  const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i isDigit = InRange(v, '0', '9');
  const __m128i isLetter = InRange(folded, 'a', 'f');
  valid = _mm_or_si128(isDigit, isLetter);
  const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i letter = _mm_sub_epi8(folded, _mm_set1_epi8('a' - 10));
  return _mm_or_si128(_mm_and_si128(isDigit, digit), _mm_and_si128(isLetter, letter));
}

// In each lane, the byte of an escape whose two characters are the lanes of
// `first` and `second`.
__m128i EscapeBytes(__m128i first, __m128i second) {
  __m128i highValid;
  __m128i lowValid;
  const __m128i high = HexDigits(first, highValid);
  const __m128i low = HexDigits(second, lowValid);
  // A final "H" is dropped, so "%4h" is the digit alone.
  const __m128i lowIsH =
      _mm_cmpeq_epi8(_mm_or_si128(second, _mm_set1_epi8(0x20)), _mm_set1_epi8('h'));
  // High digits are at most 15, so the 16-bit shift moves nothing across bytes.
  const __m128i both =
      _mm_and_si128(_mm_and_si128(highValid, lowValid), _mm_or_si128(_mm_slli_epi16(high, 4), low));
  return _mm_or_si128(both, _mm_and_si128(lowIsH, high));
}

// Escapes in source order: a "%" that is one of the two characters of an
// earlier escape is not an escape of its own ("%%41").
unsigned ChainedEscapes(unsigned percent) {
  unsigned live = 0;
  while (percent != 0) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(percent));
    live |= 1u << at;
    percent &= ~(7u << at);
  }
  return live;
}

} // namespace

std::size_t DecodeSse2(const char* source, std::size_t size, char* target) {
  char* out = target;
  std::size_t p = 0;
  // Each lane also looks at the two bytes after it, so a block reads 18.
  while (p + 18 <= size) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + p));
    const __m128i isPlus = _mm_cmpeq_epi8(v, _mm_set1_epi8('+'));
    const __m128i passed =
        _mm_or_si128(_mm_andnot_si128(isPlus, v), _mm_and_si128(isPlus, _mm_set1_epi8(' ')));
    const auto percent =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('%'))));
    if (percent == 0) {
      // The output never runs ahead of the input, so a whole block fits.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), passed);
      out += 16;
      p += 16;
      continue;
    }
    if (std::popcount(percent) <= 3) {
      // Few escapes: the run before the first lands in place, the escape is
      // read directly and the next block starts after it.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), passed);
      const auto run = static_cast<std::size_t>(std::countr_zero(percent));
      out += run;
      *out++ = codec_tables::EscapeByte(source[p + run + 1], source[p + run + 2]);
      p += run + 3;
      continue;
    }
    const bool chained = (percent & ((percent << 1) | (percent << 2))) != 0;
    const unsigned escapes = chained ? ChainedEscapes(percent) : percent;

    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + p + 1));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + p + 2));
    alignas(16) char lanes[16];
    alignas(16) char escaped[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), passed);
    _mm_store_si128(reinterpret_cast<__m128i*>(escaped), EscapeBytes(first, second));
    for (unsigned rest = escapes; rest != 0; rest &= rest - 1) {
      const int at = std::countr_zero(rest);
      lanes[at] = escaped[at];
    }
    // Without SSSE3 there is no byte shuffle to pack the kept lanes; a
    // branch-free byte loop does it.
    const unsigned skipped = (escapes << 1) | (escapes << 2);
    for (unsigned k = 0; k < 16; ++k) {
      *out = lanes[k];
      out += ((skipped >> k) & 1) ^ 1;
    }
    // An escape in the last two lanes takes its characters from the next block.
    p += 16 + ((escapes >> 14) & 1) + 2 * ((escapes >> 15) & 1);
  }
  return static_cast<std::size_t>(out - target) + DecodeScalar(source + p, size - p, out);
}

#endif
