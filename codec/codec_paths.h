#pragma once

// The codec's kernels, one set per instruction set, and the choice among them.
// Internal to the codec: the dispatcher, the tests and the benchmark use it;
// program code uses urlcodec.h.

#include <cstddef>
#include <span>

// Writes the encoded form of source[0, size) to target, which has room for
// exactly 3 * size bytes, and returns the number of bytes written.
using TEncodeKernel = std::size_t (*)(const char* source, std::size_t size, char* target,
                                      bool SpaceAsPlus);

// Writes the decoded form of source[0, size) to target, which has room for
// exactly size bytes, and returns the number of bytes written. Reads nothing
// past source + size.
using TDecodeKernel = std::size_t (*)(const char* source, std::size_t size, char* target);

struct TCodecPath {
  const char* Name;
  // What the CPU must offer, for messages when it does not.
  const char* Needs;
  bool (*Supported)();
  TEncodeKernel Encode;
  TDecodeKernel Decode;
};

// Every path built into this program, narrowest first; the scalar one always.
std::span<const TCodecPath> CodecPaths();

// The widest path that this CPU runs, chosen on first use.
const TCodecPath& BestCodecPath();

std::size_t EncodeScalar(const char* source, std::size_t size, char* target, bool SpaceAsPlus);
std::size_t DecodeScalar(const char* source, std::size_t size, char* target);

#if defined(__x86_64__) || defined(_M_X64)
#define VELLORAN_CODEC_X86 1
std::size_t EncodeSse2(const char* source, std::size_t size, char* target, bool SpaceAsPlus);
std::size_t DecodeSse2(const char* source, std::size_t size, char* target);
#if defined(__GNUC__) && !(defined(_WIN32) && !defined(__clang__))
// GCC for Windows keeps the stack 16-byte aligned and cannot realign it for
// 32- and 64-byte spills, so the wide kernels are built elsewhere only.
#define VELLORAN_CODEC_WIDE 1
std::size_t EncodeAvx2(const char* source, std::size_t size, char* target, bool SpaceAsPlus);
std::size_t DecodeAvx2(const char* source, std::size_t size, char* target);
std::size_t EncodeAvx512(const char* source, std::size_t size, char* target, bool SpaceAsPlus);
std::size_t DecodeAvx512(const char* source, std::size_t size, char* target);
#endif
#endif
