#include "codec/codec_paths.h"

#if defined(VELLORAN_CODEC_WIDE)

#include "codec/codec_tables.h"

#include <bit>
#include <immintrin.h>

#define VELLORAN_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace {

// 0xFF in each lane whose byte lies in [lo, hi]: shifting the range down to
// start at -128 turns the unsigned test into one signed compare.
VELLORAN_AVX2 __m256i InRange(__m256i v, char lo, char hi) {
  const __m256i shifted = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(-128 - lo)));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))), shifted);
}

VELLORAN_AVX2 unsigned LiteralMask(__m256i v) {
  const __m256i letter = InRange(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a', 'z');
  const __m256i digit = InRange(v, '0', '9');
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(letter, digit)));
}

} // namespace

VELLORAN_AVX2 std::size_t EncodeAvx2(const char* source, std::size_t size, char* target,
                                     bool SpaceAsPlus) {
  const auto& pieces = codec_tables::Pieces(SpaceAsPlus);
  char* out = target;
  std::size_t i = 0;
  // One byte beyond the block keeps the block's four-byte stores in bounds.
  while (i + 33 <= size) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const unsigned literal = LiteralMask(v);
    if (literal == 0xFFFFFFFFu) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
      out += 32;
      i += 32;
      continue;
    }
    // A fixed count of steps, which the compiler unrolls, beats skipping the
    // leading letters and digits with a loop of varying length.
    for (std::size_t k = i; k < i + 32; ++k) {
      out = codec_tables::EncodeByteWide(source[k], out, pieces);
    }
    i += 32;
  }
  return static_cast<std::size_t>(out - target) +
         EncodeScalar(source + i, size - i, out, SpaceAsPlus);
}

#endif
