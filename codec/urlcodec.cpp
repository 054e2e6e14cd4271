#include "codec/urlcodec.h"

#include "codec/codec_paths.h"

#include <cstddef>

namespace {

// Runs a kernel into a string of `bound` bytes and trims it to what the kernel
// wrote: one allocation, no per-byte append.
template <class TFill> std::string Build(std::size_t bound, TFill fill) {
  std::string result;
#if defined(__cpp_lib_string_resize_and_overwrite)
  // Leaves the buffer unfilled before the kernel writes it.
  result.resize_and_overwrite(bound, [&](char* data, std::size_t) { return fill(data); });
#else
  result.resize(bound);
  result.resize(fill(result.data()));
#endif
  return result;
}

} // namespace

std::string URLEncode(std::string_view source, bool SpaceAsPlus) {
  return Build(URLEncodeRoom(source.size()),
               [&](char* target) { return URLEncodeTo(source, SpaceAsPlus, target); });
}

std::size_t URLEncodeTo(std::string_view source, bool SpaceAsPlus, char* target) {
  return source.empty() ? 0
                        : BestCodecPath().Encode(source.data(), source.size(), target, SpaceAsPlus);
}

std::string URLDecode(std::string_view source) {
  return Build(URLDecodeRoom(source.size()),
               [&](char* target) { return URLDecodeTo(source, target); });
}

std::size_t URLDecodeTo(std::string_view source, char* target) {
  return source.empty() ? 0 : BestCodecPath().Decode(source.data(), source.size(), target);
}

void TURLDecoder::Add(std::string_view piece) {
  std::string_view text = piece;
  if (!FHeld.empty()) {
    FHeld.append(piece);
    text = FHeld;
  }
  // An escape that goes on past the end starts with a "%" in one of the last
  // two bytes: the text is decoded up to where neither is one.
  std::size_t cut = text.size();
  while (cut > 0 && (text[cut - 1] == '%' || (cut > 1 && text[cut - 2] == '%'))) {
    --cut;
  }
  FWritten += URLDecodeTo(text.substr(0, cut), FTarget + FWritten);
  FHeld = std::string(text.substr(cut));
}

std::size_t TURLDecoder::Finish() {
  FWritten += URLDecodeTo(FHeld, FTarget + FWritten);
  FHeld.clear();
  return FWritten;
}
