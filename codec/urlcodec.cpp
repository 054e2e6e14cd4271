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
  if (source.empty()) {
    return {};
  }
  const TEncodeKernel encode = BestCodecPath().Encode;
  // Every byte expands to at most three.
  return Build(source.size() * 3, [&](char* target) {
    return encode(source.data(), source.size(), target, SpaceAsPlus);
  });
}

std::string URLDecode(std::string_view source) {
  if (source.empty()) {
    return {};
  }
  const TDecodeKernel decode = BestCodecPath().Decode;
  // Each step consumes at least one byte and appends exactly one.
  return Build(source.size(),
               [&](char* target) { return decode(source.data(), source.size(), target); });
}
