#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include "codec/codec_tables.h"

#include <bit>
#include <immintrin.h>

#define VELLORAN_AVX2 __attribute__((target("avx2,bmi")))

VELLORAN_AVX2 std::size_t DecodeAvx2(const char* source, std::size_t size, char* target) {
  const __m256i percent = _mm256_set1_epi8('%');
  const __m256i plus = _mm256_set1_epi8('+');
  const __m256i space = _mm256_set1_epi8(' ');
  char* out = target;
  std::size_t p = 0;
  while (p + 32 <= size) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p));
    const __m256i decoded = _mm256_blendv_epi8(v, space, _mm256_cmpeq_epi8(v, plus));
    const auto escapes = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, percent)));
    // The output never runs ahead of the input, so a whole block fits.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), decoded);
    if (escapes == 0) {
      out += 32;
      p += 32;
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
