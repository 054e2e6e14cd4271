#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_X86)

#include "codec/codec_tables.h"

#include <bit>
#include <emmintrin.h>

std::size_t DecodeSse2(const char* source, std::size_t size, char* target) {
  const __m128i percent = _mm_set1_epi8('%');
  const __m128i plus = _mm_set1_epi8('+');
  const __m128i space = _mm_set1_epi8(' ');
  char* out = target;
  std::size_t p = 0;
  while (p + 16 <= size) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + p));
    const __m128i isPlus = _mm_cmpeq_epi8(v, plus);
    const __m128i decoded = _mm_or_si128(_mm_andnot_si128(isPlus, v), _mm_and_si128(isPlus, space));
    const auto escapes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, percent)));
    // The output never runs ahead of the input, so a whole block fits.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), decoded);
    if (escapes == 0) {
      out += 16;
      p += 16;
      continue;
    }
    const auto run = static_cast<std::size_t>(std::countr_zero(escapes));
    out += run;
    p += run;
    const char first = p + 1 < size ? source[p + 1] : '\0';
    const char second = p + 2 < size ? source[p + 2] : '\0';
    *out++ = codec_tables::EscapeByte(first, second);
    p += 3;
  }
  if (p >= size) {
    return static_cast<std::size_t>(out - target);
  }
  return static_cast<std::size_t>(out - target) + DecodeScalar(source + p, size - p, out);
}

#endif
