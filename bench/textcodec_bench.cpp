// Throughput of the code page between Text and widget characters, for the
// 10 MiB texts that big inputs push through it, beside a plain widening
// copy (one byte to one character) as the ceiling.
//
// Bytes processed count the Text's bytes in both directions.

#include "toolkit/TextCodec.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kInputSize = 10 << 20;

std::string Repeat(std::string_view Unit) {
  std::string S;
  S.reserve(kInputSize);
  while (S.size() < kInputSize) {
    S.append(Unit.substr(0, kInputSize - S.size()));
  }
  return S;
}

const std::string& Ascii() {
  static const std::string S = Repeat("https://example.com/search?q=cafe+au+lait&page=2#top ");
  return S;
}

// A URL with accents and a euro sign, about one byte in ten from 0x80 up.
const std::string& Utf8() {
  static const std::string S =
      Repeat("https://example.com/search?q=caf\xC3\xA9 au lait \xE2\x82\xAC 5&page=2 ");
  return S;
}

// Decoded bytes of every value: mostly no UTF-8, each shown as Windows-1252.
const std::string& Legacy() {
  static const std::string S = [] {
    std::string R(kInputSize, '\0');
    std::mt19937 Random(7);
    for (char& C : R) {
      C = static_cast<char>(Random() & 0xFF);
    }
    return R;
  }();
  return S;
}

const std::string& Lines() {
  static const std::string S = Repeat("a line of the result area, as a memo holds it\r\n");
  return S;
}

template <const std::string& (*Input)()> void BM_TextToChars(benchmark::State& State) {
  const std::string& Text = Input();
  for (auto _ : State) {
    benchmark::DoNotOptimize(TextToChars(Text));
  }
  State.SetBytesProcessed(static_cast<long long>(State.iterations() * Text.size()));
}

template <const std::string& (*Input)()> void BM_CharsToText(benchmark::State& State) {
  const std::string& Text = Input();
  const std::u16string Chars = TextToChars(Text);
  for (auto _ : State) {
    benchmark::DoNotOptimize(CharsToText(Chars));
  }
  State.SetBytesProcessed(static_cast<long long>(State.iterations() * Text.size()));
}

void BM_TextToLines(benchmark::State& State) {
  const std::string& Text = Lines();
  for (auto _ : State) {
    benchmark::DoNotOptimize(TextToLines(Text));
  }
  State.SetBytesProcessed(static_cast<long long>(State.iterations() * Text.size()));
}

void BM_LinesToText(benchmark::State& State) {
  const std::string& Text = Lines();
  const std::u16string Chars = TextToLines(Text);
  for (auto _ : State) {
    benchmark::DoNotOptimize(LinesToText(Chars));
  }
  State.SetBytesProcessed(static_cast<long long>(State.iterations() * Text.size()));
}

// The ceiling: every byte widened to one character, nothing decided.
void BM_WideningCopy(benchmark::State& State) {
  const std::string& Text = Ascii();
  for (auto _ : State) {
    std::u16string Chars(Text.begin(), Text.end());
    benchmark::DoNotOptimize(Chars);
  }
  State.SetBytesProcessed(static_cast<long long>(State.iterations() * Text.size()));
}

BENCHMARK(BM_WideningCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToChars<Ascii>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToChars<Utf8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToChars<Legacy>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharsToText<Ascii>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharsToText<Utf8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharsToText<Legacy>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesToText)->Unit(benchmark::kMillisecond);

} // namespace
