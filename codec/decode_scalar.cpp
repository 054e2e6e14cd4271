#include "codec/codec_paths.h"
#include "codec/codec_tables.h"

std::size_t DecodeScalar(const char* source, std::size_t size, char* target) {
  char* out = target;
  std::size_t p = 0;
  while (p < size) {
    const char c = source[p];
    if (c == '%') {
      // Missing characters past the end read as 0x00, which is no hex digit.
      const char first = p + 1 < size ? source[p + 1] : '\0';
      const char second = p + 2 < size ? source[p + 2] : '\0';
      *out++ = codec_tables::EscapeByte(first, second);
      p += 3;
    } else {
      *out++ = c == '+' ? ' ' : c;
      ++p;
    }
  }
  return static_cast<std::size_t>(out - target);
}
