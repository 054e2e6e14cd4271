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
