#include "codec/codec_paths.h"
#include "codec/codec_tables.h"

#include <cstring>

std::size_t EncodeScalar(const char* source, std::size_t size, char* target, bool SpaceAsPlus) {
  const auto& pieces = codec_tables::Pieces(SpaceAsPlus);
  char* out = target;
  std::size_t i = 0;
  // A byte written at most 3 * i bytes in leaves room for a four-byte store
  // while another source byte follows it.
  for (; i + 1 < size; ++i) {
    out = codec_tables::EncodeByteWide(source[i], out, pieces);
  }
  if (i < size) {
    const auto& piece = pieces[codec_tables::Byte(source[i])];
    std::memcpy(out, piece.data(), static_cast<std::size_t>(piece[3]));
    out += piece[3];
  }
  return static_cast<std::size_t>(out - target);
}
