// Throughput of the URL codec against memcpy as the ceiling.
//
// Each input is 1 MiB. Encode reads the raw input; Decode reads the encoded form
// of the same input (so between 1 and 3 MiB). Bytes processed count the bytes
// read by the routine measured.

#include "codec/urlcodec.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kInputSize = 1 << 20;

std::string Repeat(std::string_view unit) {
  std::string s;
  s.reserve(kInputSize);
  while (s.size() < kInputSize) {
    s.append(unit.substr(0, kInputSize - s.size()));
  }
  return s;
}

const std::string& Letters() {
  static const std::string s =
      Repeat("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
  return s;
}

// Mostly plain, with punctuation, spaces and UTF-8 bytes, like a pasted URL.
const std::string& Url() {
  static const std::string s =
      Repeat("https://example.com/search?q=caf\xC3\xA9 au lait&lang=fr-FR&page=2#top ");
  return s;
}

const std::string& Random() {
  static const std::string s = [] {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string r(kInputSize, '\0');
    for (auto& c : r) {
      c = static_cast<char>(byte(rng));
    }
    return r;
  }();
  return s;
}

void BM_Encode(benchmark::State& state, const std::string& (*input)()) {
  const std::string& source = input();
  for (auto _ : state) {
    std::string encoded = URLEncode(source, true);
    benchmark::DoNotOptimize(encoded.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}

void BM_Decode(benchmark::State& state, const std::string& (*input)()) {
  const std::string source = URLEncode(input(), true);
  for (auto _ : state) {
    std::string decoded = URLDecode(source);
    benchmark::DoNotOptimize(decoded.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}

void BM_Memcpy(benchmark::State& state, const std::string& (*input)()) {
  const std::string& source = input();
  std::string target(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}

BENCHMARK_CAPTURE(BM_Encode, letters, Letters);
BENCHMARK_CAPTURE(BM_Encode, url, Url);
BENCHMARK_CAPTURE(BM_Encode, random, Random);
BENCHMARK_CAPTURE(BM_Decode, letters, Letters);
BENCHMARK_CAPTURE(BM_Decode, url, Url);
BENCHMARK_CAPTURE(BM_Decode, random, Random);
BENCHMARK_CAPTURE(BM_Memcpy, letters, Letters);
BENCHMARK_CAPTURE(BM_Memcpy, url, Url);
BENCHMARK_CAPTURE(BM_Memcpy, random, Random);

} // namespace
