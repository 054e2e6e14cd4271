// The row layout of the text views: a URL-like line of 10 MB wrapped at a
// text area's width, as Latin (the plain pass, every encoded result) and
// with a cluster that needs shaping at its end (the plain pass gives up
// there and the cluster-measuring pass lays it all out again), the same
// line in a one-line box (no rows to find: what a paste into the source box
// lays out), and a caret move's hit-test in the middle of it.

#include <string>

#include <benchmark/benchmark.h>

#include "toolkit/TextRows.h"

namespace {

constexpr char Unit[] = "https://example.com/search?q=percent%20encoding&lang=en&page=12345/";

std::u16string UrlLine(std::size_t Size) {
  std::u16string Text;
  Text.reserve(Size + 4);
  while (Text.size() < Size) {
    for (const char* P = Unit; *P != '\0'; ++P) {
      Text += char16_t(*P);
    }
  }
  return Text;
}

class TFixedShaper : public ITextShaper {
public:
  TTextExtent Measure(std::u16string_view) const override { return {9, 11, 3}; }
  std::unique_ptr<TShapedRow> Shape(std::u16string_view) const override { return nullptr; }
};

double Advance(char16_t C) {
  return C == u'i' || C == u'l' ? 3 : 7;
}

void Layout(benchmark::State& State, bool Shaped, bool Wrapped = true) {
  std::u16string Text = UrlLine(10'000'000);
  if (Shaped) {
    Text += u"e\u0301";
  }
  TFixedShaper Shaper;
  TTextRows Rows;
  Rows.SetMeasure(Advance);
  Rows.SetShaper(&Shaper);
  for (auto _ : State) {
    Rows.Layout(Text, Wrapped, Wrapped ? 440 : 0);
    benchmark::DoNotOptimize(Rows.RowCount());
  }
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Text.size()));
}

void BM_LayoutLatin(benchmark::State& State) {
  Layout(State, false);
}
void BM_LayoutWithACluster(benchmark::State& State) {
  Layout(State, true);
}
void BM_LayoutOneLine(benchmark::State& State) {
  Layout(State, false, false);
}

void BM_HitTestMidText(benchmark::State& State) {
  const std::u16string Text = UrlLine(10'000'000);
  TTextRows Rows;
  Rows.SetMeasure(Advance);
  Rows.Layout(Text, true, 440);
  const std::size_t Row = Rows.RowCount() / 2;
  for (auto _ : State) {
    benchmark::DoNotOptimize(
        Rows.PosAt(Rows.RowStart(Row), Rows.RowEnd(Row), Rows.X(Rows.RowStart(Row)) + 200, true));
  }
}

BENCHMARK(BM_LayoutLatin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWithACluster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestMidText);

} // namespace
