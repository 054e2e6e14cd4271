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

unsigned LiteralMask(__m128i v) {
  const __m128i letter = InRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i digit = InRange(v, '0', '9');
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letter, digit)));
}

} // namespace

std::size_t EncodeSse2(const char* source, std::size_t size, char* target, bool SpaceAsPlus) {
  const auto& pieces = codec_tables::Pieces(SpaceAsPlus);
  char* out = target;
  std::size_t i = 0;
  // One byte beyond the block keeps the block's four-byte stores in bounds.
  while (i + 17 <= size) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const unsigned literal = LiteralMask(v);
    if (literal == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
      out += 16;
      i += 16;
      continue;
    }
    // A fixed count of steps, which the compiler unrolls, beats skipping the
    // leading letters and digits with a loop of varying length.
    for (std::size_t k = i; k < i + 16; ++k) {
      out = codec_tables::EncodeByteWide(source[k], out, pieces);
    }
    i += 16;
  }
  return static_cast<std::size_t>(out - target) +
         EncodeScalar(source + i, size - i, out, SpaceAsPlus);
}

#endif
