/*
 * Finds lines from the start of a text in two ways. In narrow text, lines are split by CR LF, and
 * a line can be replaced. In UTF-16 text, lines are split by '\n', which is searched eight units
 * at a time when SSE2 is available. Reaching line N scans every line before it.
 */
#include "toolkit/TextLines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t LineStart(std::string_view Text, int Index) {
  if (Index < 0) {
    return std::string_view::npos;
  }
  std::size_t Pos = 0;
  for (int I = 0; I < Index; ++I) {
    const std::size_t Break = Text.find(LineBreak, Pos);
    if (Break == std::string_view::npos) {
      return std::string_view::npos;
    }
    Pos = Break + LineBreak.size();
  }
  // Text "ab\r\n" with Index 1 gives Pos 4, which equals the size, so the result is npos. An empty
  // text with Index 0 gives 0.
  return Pos < Text.size() || Index == 0 ? Pos : std::string_view::npos;
}

std::string ReplaceLine(std::string_view Text, int Index, std::string_view Line) {
  const std::size_t Start = LineStart(Text, Index);
  if (Start == std::string_view::npos) {
    return std::string(Text);
  }
  const std::size_t Break = Text.find(LineBreak, Start);
  // The last line has no break and runs to the end.
  const std::size_t End = Break == std::string_view::npos ? Text.size() : Break;
  std::string Result(Text.substr(0, Start));
  Result += Line;
  // The old break and every later line are kept.
  Result += Text.substr(End);
  return Result;
}

namespace {

// The first '\n' at or after From, or Chars.size().
std::size_t NextBreak(std::u16string_view Chars, std::size_t From) {
  const char16_t* const Data = Chars.data();
  const std::size_t N = Chars.size();
  std::size_t I = From;
#if defined(__SSE2__)
  const __m128i Break = _mm_set1_epi16(u'\n');
  for (; I + 8 <= N; I += 8) {
    const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + I));
    const int Mask = _mm_movemask_epi8(_mm_cmpeq_epi16(Units, Break));
    if (Mask != 0) {
      // Each 16-bit match sets two mask bits. A '\n' at unit 3 sets bits 6 and 7, and ctz 6 halved
      // gives 3.
      return I + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(Mask))) / 2;
    }
  }
#endif
  // Handles the tail of fewer than eight units, or the whole text without SSE2.
  for (; I < N; ++I) {
    if (Data[I] == u'\n') {
      return I;
    }
  }
  return N;
}

} // namespace

bool FindLine(std::u16string_view Chars, std::size_t Index, std::size_t& Start, std::size_t& End) {
  Start = 0;
  for (std::size_t I = 0; I < Index; ++I) {
    const std::size_t Break = NextBreak(Chars, Start);
    if (Break == Chars.size()) {
      return false;
    }
    Start = Break + 1;
  }
  // A trailing '\n' still leaves an empty last line: "a\n" with Index 1 gives Start 2 and End 2.
  End = NextBreak(Chars, Start);
  return true;
}
