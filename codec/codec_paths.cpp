/*
 * Lists the kernel sets built into this program in a constant array, with scalar first and wider
 * sets after it in the order the build enables them, each paired with a CPU probe. CodecPaths
 * returns the whole array. BestCodecPath probes the entries once and caches its pick in a
 * function-local static, so later calls skip the probes.
 */
#include "codec/codec_paths.h"

#include <array>

namespace {

bool Always() {
  return true;
}

#if defined(VELLORAN_CODEC_WIDE)
bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}

bool HasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("bmi2");
}
#endif

constexpr std::array kPaths = {
    TCodecPath{"scalar", "nothing", Always, EncodeScalar, DecodeScalar},
#if defined(VELLORAN_CODEC_X86)
    // SSE2 is part of every x86-64 CPU.
    TCodecPath{"sse2", "SSE2", Always, EncodeSse2, DecodeSse2},
#endif
#if defined(VELLORAN_CODEC_WIDE)
    TCodecPath{"avx2", "AVX2, BMI1 and POPCNT", HasAvx2, EncodeAvx2, DecodeAvx2},
    TCodecPath{"avx512", "AVX-512 F, BW, VBMI and VBMI2, and BMI2", HasAvx512, EncodeAvx512,
               DecodeAvx512},
#endif
};

} // namespace

std::span<const TCodecPath> CodecPaths() {
  return kPaths;
}

const TCodecPath& BestCodecPath() {
  static const TCodecPath& best = [&]() -> const TCodecPath& {
    const TCodecPath* chosen = &kPaths.front();
    for (const TCodecPath& path : kPaths) {
      // Later entries win, so a CPU with both avx2 and avx512 gets avx512; scalar's probe always
      // passes, so it is the fallback.
      if (path.Supported()) {
        chosen = &path;
      }
    }
    return *chosen;
  }();
  return best;
}
