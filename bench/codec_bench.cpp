// Throughput of the URL codec side by side with its peers and with memcpy as
// the ceiling, on three inputs of 1 MiB each.
//
// Encode reads the raw input; Decode reads the encoded form of the same input
// (between 1 and 3 MiB). Bytes processed are the bytes that the routine
// measured reads. bench/codec_compare runs this and prints the ratios.
//
// Peers, each in the configuration nearest to ours:
// - Boost.URL: encode with letters and digits as the unreserved set and space
//   as "+", which gives our output byte for byte; decode validates the escapes
//   first (make_pct_string_view), as its API requires, then decodes with "+"
//   as a space.
// - GLib: the length-counted g_uri_escape_bytes/g_uri_unescape_bytes (the
//   string forms stop at a 0x00, which the random input holds). GLib keeps
//   "-._~" and writes a space as "%20", and rejects malformed escapes; its
//   decode reads our encoding with spaces as "%20", since it leaves "+" alone.

#include "codec/codec_paths.h"
#include "codec/urlcodec.h"

#include <benchmark/benchmark.h>

#if defined(VELLORAN_BENCH_BOOST_URL)
#include <boost/url/encode.hpp>
#include <boost/url/grammar/alnum_chars.hpp>
#include <boost/url/pct_string_view.hpp>
#endif

#if defined(VELLORAN_BENCH_GLIB)
#include <glib.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kInputSize = 1 << 20;

const std::string& Letters() {
  static const std::string s = [] {
    constexpr std::string_view unit =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string r;
    while (r.size() < kInputSize) {
      r.append(unit.substr(0, kInputSize - r.size()));
    }
    return r;
  }();
  return s;
}

// URL-like text that never repeats: words of letters and digits of varied
// length joined by URL punctuation, with spaces and UTF-8 letters among them.
const std::string& Url() {
  static const std::string s = [] {
    static constexpr std::string_view kSeparators[] = {"/", "/", "/", ".", "-", "_", "?", "&", "=",
                                                       "=", " ", " ", "%", "+", "#", "~", ":"};
    static constexpr std::string_view kUtf8[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F",
                                                 "\xE6\x97\xA5\xE6\x9C\xAC", "\xE2\x82\xAC"};
    static constexpr std::string_view kAlnum =
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 rng(7);
    auto roll = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::string r;
    r.reserve(kInputSize + 64);
    while (r.size() < kInputSize) {
      if (roll(16) == 0) {
        r.append(kUtf8[roll(std::size(kUtf8))]);
      }
      const std::size_t word = 1 + roll(10);
      for (std::size_t i = 0; i < word; ++i) {
        r.push_back(kAlnum[roll(kAlnum.size())]);
      }
      r.append(kSeparators[roll(std::size(kSeparators))]);
    }
    r.resize(kInputSize);
    return r;
  }();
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

using TInput = const std::string& (*)();

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}

// ---- Ours, as the program calls it (the widest path this CPU runs).

void Encode_Ours(benchmark::State& state, TInput input) {
  const std::string& source = input();
  for (auto _ : state) {
    std::string encoded = URLEncode(source, true);
    benchmark::DoNotOptimize(encoded.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
  state.SetLabel(BestCodecPath().Name);
}

void Decode_Ours(benchmark::State& state, TInput input) {
  const std::string source = URLEncode(input(), true);
  if (URLDecode(source) != input()) {
    state.SkipWithError("decode does not give the input back");
    return;
  }
  for (auto _ : state) {
    std::string decoded = URLDecode(source);
    benchmark::DoNotOptimize(decoded.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
  state.SetLabel(BestCodecPath().Name);
}

// ---- Each kernel on its own, into a buffer allocated once.

void EncodePath(benchmark::State& state, const TCodecPath* path, TInput input) {
  if (!path->Supported()) {
    state.SkipWithError("this CPU lacks what the path needs");
    return;
  }
  const std::string& source = input();
  std::string target(3 * source.size(), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(path->Encode(source.data(), source.size(), target.data(), true));
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}

void DecodePath(benchmark::State& state, const TCodecPath* path, TInput input) {
  if (!path->Supported()) {
    state.SkipWithError("this CPU lacks what the path needs");
    return;
  }
  const std::string source = URLEncode(input(), true);
  std::string target(source.size(), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(path->Decode(source.data(), source.size(), target.data()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}

// ---- Peers.

#if defined(VELLORAN_BENCH_BOOST_URL)
boost::urls::encoding_opts BoostOptions() {
  boost::urls::encoding_opts options;
  options.space_as_plus = true;
  return options;
}

void Encode_Boost(benchmark::State& state, TInput input) {
  const std::string& source = input();
  if (boost::urls::encode(source, boost::urls::grammar::alnum_chars, BoostOptions()) !=
      URLEncode(source, true)) {
    state.SkipWithError("Boost.URL's output differs from ours");
    return;
  }
  for (auto _ : state) {
    std::string encoded =
        boost::urls::encode(source, boost::urls::grammar::alnum_chars, BoostOptions());
    benchmark::DoNotOptimize(encoded.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}

std::string BoostDecode(const std::string& source) {
  const auto view = boost::urls::make_pct_string_view(source);
  return view ? view->decode(BoostOptions()) : std::string();
}

void Decode_Boost(benchmark::State& state, TInput input) {
  const std::string source = URLEncode(input(), true);
  if (BoostDecode(source) != input()) {
    state.SkipWithError("Boost.URL does not give the input back");
    return;
  }
  for (auto _ : state) {
    std::string decoded = BoostDecode(source);
    benchmark::DoNotOptimize(decoded.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}
#endif

#if defined(VELLORAN_BENCH_GLIB)
const guint8* Bytes(const std::string& s) {
  return reinterpret_cast<const guint8*>(s.data());
}

void Encode_GLib(benchmark::State& state, TInput input) {
  const std::string& source = input();
  for (auto _ : state) {
    char* encoded = g_uri_escape_bytes(Bytes(source), source.size(), nullptr);
    benchmark::DoNotOptimize(encoded);
    g_free(encoded);
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}

bool GLibDecodes(const std::string& source, const std::string& expected) {
  GBytes* decoded =
      g_uri_unescape_bytes(source.data(), static_cast<gssize>(source.size()), nullptr, nullptr);
  if (decoded == nullptr) {
    return false;
  }
  gsize size = 0;
  const void* data = g_bytes_get_data(decoded, &size);
  const bool same = std::string_view(static_cast<const char*>(data), size) == expected;
  g_bytes_unref(decoded);
  return same;
}

void Decode_GLib(benchmark::State& state, TInput input) {
  const std::string source = URLEncode(input(), false);
  if (!GLibDecodes(source, input())) {
    state.SkipWithError("GLib does not give the input back");
    return;
  }
  for (auto _ : state) {
    GBytes* decoded =
        g_uri_unescape_bytes(source.data(), static_cast<gssize>(source.size()), nullptr, nullptr);
    benchmark::DoNotOptimize(decoded);
    g_bytes_unref(decoded);
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}
#endif

void Copy_Memcpy(benchmark::State& state, TInput input) {
  const std::string& source = input();
  std::string target(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, source.size());
}

struct TNamedInput {
  const char* Name;
  TInput Input;
};

constexpr TNamedInput kInputs[] = {{"letters", Letters}, {"url", Url}, {"random", Random}};

// Registered at start-up so that every path and input gets its own line.
const bool kRegistered = [] {
  for (const TNamedInput& in : kInputs) {
    const std::string name = in.Name;
    benchmark::RegisterBenchmark(("Encode/ours/" + name).c_str(), Encode_Ours, in.Input);
#if defined(VELLORAN_BENCH_BOOST_URL)
    benchmark::RegisterBenchmark(("Encode/boost/" + name).c_str(), Encode_Boost, in.Input);
#endif
#if defined(VELLORAN_BENCH_GLIB)
    benchmark::RegisterBenchmark(("Encode/glib/" + name).c_str(), Encode_GLib, in.Input);
#endif
    benchmark::RegisterBenchmark(("Decode/ours/" + name).c_str(), Decode_Ours, in.Input);
#if defined(VELLORAN_BENCH_BOOST_URL)
    benchmark::RegisterBenchmark(("Decode/boost/" + name).c_str(), Decode_Boost, in.Input);
#endif
#if defined(VELLORAN_BENCH_GLIB)
    benchmark::RegisterBenchmark(("Decode/glib/" + name).c_str(), Decode_GLib, in.Input);
#endif
    benchmark::RegisterBenchmark(("Copy/memcpy/" + name).c_str(), Copy_Memcpy, in.Input);
  }
  for (const TCodecPath& path : CodecPaths()) {
    for (const TNamedInput& in : kInputs) {
      const std::string suffix = std::string(path.Name) + "/" + in.Name;
      benchmark::RegisterBenchmark(("EncodePath/" + suffix).c_str(), EncodePath, &path, in.Input);
      benchmark::RegisterBenchmark(("DecodePath/" + suffix).c_str(), DecodePath, &path, in.Input);
    }
  }
  return true;
}();

} // namespace
