/*
 * Finds caret stops and word steps in UTF-16 text, with positions counted in code units. BreakOf
 * gives each code point a class by a binary search of a range table. IsGraphemeBoundary compares
 * the classes on either side of a position, and looks further back only for joined pictographs and
 * for runs of regional indicators. NextGrapheme, PreviousGrapheme and GraphemeStart move one code
 * point at a time until they reach a boundary. Word steps look only at blanks and separator
 * punctuation, one unit at a time, and WordAt is built from PreviousWord and NextWord.
 */
#include "toolkit/TextBreaks.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

enum TGraphemeBreak : std::uint8_t {
  gbOther,
  gbCR,
  gbLF,
  gbControl,
  gbExtend,
  gbZWJ,
  gbRegionalIndicator,
  gbPrepend,
  gbSpacingMark,
  gbL,
  gbV,
  gbT,
  gbLV,
  gbLVT,
  gbExtendedPictographic,
};

struct TBreakRange {
  char32_t First;
  char32_t Last;
  TGraphemeBreak Break;
};

// upper_bound in BreakOf needs these ranges sorted by First and not overlapping.
constexpr TBreakRange Ranges[] = {
#include "toolkit/GraphemeTable.inc"
};

// Printable ASCII skips the search. Otherwise the range just before the first one that starts
// above C is the only one that can hold C; if C lies past that range's Last, it falls in a gap and
// gets gbOther.
TGraphemeBreak BreakOf(char32_t C) {
  if (C >= 0x20 && C < 0x7F) {
    return gbOther;
  }
  const auto After =
      std::upper_bound(std::begin(Ranges), std::end(Ranges), C,
                       [](char32_t Code, const TBreakRange& R) { return Code < R.First; });
  if (After == std::begin(Ranges)) {
    return gbOther;
  }
  const TBreakRange& Range = *std::prev(After);
  return C <= Range.Last ? Range.Break : gbOther;
}

bool IsHigh(char16_t C) {
  return C >= 0xD800 && C < 0xDC00;
}

bool IsLow(char16_t C) {
  return C >= 0xDC00 && C < 0xE000;
}

bool IsControlish(TGraphemeBreak B) {
  return B == gbCR || B == gbLF || B == gbControl;
}

// Punctuation that ends a word, as a text box's word steps see it.
bool IsSeparator(char16_t C) {
  // Only these ASCII marks count; any other non-blank character, underscore included, belongs to a
  // word.
  switch (C) {
  case u'.':
  case u',':
  case u'?':
  case u'!':
  case u'@':
  case u'#':
  case u'$':
  case u':':
  case u';':
  case u'-':
  case u'<':
  case u'>':
  case u'[':
  case u']':
  case u'(':
  case u')':
  case u'{':
  case u'}':
  case u'=':
  case u'/':
  case u'+':
  case u'%':
  case u'&':
  case u'^':
  case u'*':
  case u'\'':
  case u'"':
  case u'`':
  case u'~':
  case u'|':
  case u'\\':
    return true;
  default:
    return false;
  }
}

} // namespace

// Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t CodePointAt(std::u16string_view Chars, std::size_t Pos) {
  const char16_t C = Chars[Pos];
  if (IsHigh(C) && Pos + 1 < Chars.size() && IsLow(Chars[Pos + 1])) {
    return 0x10000 + ((char32_t(C) - 0xD800) << 10) + (char32_t(Chars[Pos + 1]) - 0xDC00);
  }
  return C;
}

// A Pos at or past the end comes back as the size, so loops that step up to the end stop there.
std::size_t NextCodePoint(std::u16string_view Chars, std::size_t Pos) {
  if (Pos >= Chars.size()) {
    return Chars.size();
  }
  ++Pos;
  if (Pos < Chars.size() && IsLow(Chars[Pos]) && IsHigh(Chars[Pos - 1])) {
    ++Pos;
  }
  return Pos;
}

std::size_t PreviousCodePoint(std::u16string_view Chars, std::size_t Pos) {
  Pos = std::min(Pos, Chars.size());
  if (Pos == 0) {
    return 0;
  }
  --Pos;
  if (Pos > 0 && IsLow(Chars[Pos]) && IsHigh(Chars[Pos - 1])) {
    --Pos;
  }
  return Pos;
}

// After the two ends and surrogate pairs are handled, the rules apply in order: CR stays with its
// LF, controls break on both sides, Hangul jamo sequences stay together, and marks join the code
// point before them while prepends join the one after.
bool IsGraphemeBoundary(std::u16string_view Chars, std::size_t Pos) {
  if (Pos == 0 || Pos >= Chars.size()) {
    return true;
  }
  if (IsLow(Chars[Pos]) && IsHigh(Chars[Pos - 1])) {
    return false;
  }
  const std::size_t PrevStart = PreviousCodePoint(Chars, Pos);
  const TGraphemeBreak A = BreakOf(CodePointAt(Chars, PrevStart));
  const TGraphemeBreak B = BreakOf(CodePointAt(Chars, Pos));
  if (A == gbCR && B == gbLF) {
    return false;
  }
  if (IsControlish(A) || IsControlish(B)) {
    return true;
  }
  if (A == gbL && (B == gbL || B == gbV || B == gbLV || B == gbLVT)) {
    return false;
  }
  if ((A == gbLV || A == gbV) && (B == gbV || B == gbT)) {
    return false;
  }
  if ((A == gbLVT || A == gbT) && B == gbT) {
    return false;
  }
  if (B == gbExtend || B == gbZWJ || B == gbSpacingMark || A == gbPrepend) {
    return false;
  }
  if (A == gbZWJ && B == gbExtendedPictographic) {
    // A pictograph, its extenders and a joiner join the next pictograph.
    std::size_t At = PrevStart;
    // Walks back over extenders; a pictograph found before anything else keeps the joined
    // pictograph in the same cluster.
    while (At > 0) {
      At = PreviousCodePoint(Chars, At);
      const TGraphemeBreak Before = BreakOf(CodePointAt(Chars, At));
      if (Before == gbExtendedPictographic) {
        return false;
      }
      if (Before != gbExtend) {
        break;
      }
    }
    return true;
  }
  if (A == gbRegionalIndicator && B == gbRegionalIndicator) {
    // Flags pair their indicators from the start of the run.
    std::size_t Count = 0;
    std::size_t At = Pos;
    while (At > 0) {
      At = PreviousCodePoint(Chars, At);
      if (BreakOf(CodePointAt(Chars, At)) != gbRegionalIndicator) {
        break;
      }
      ++Count;
    }
    return Count % 2 == 0;
  }
  return true;
}

// At the end of the text NextCodePoint returns the size, which is always a boundary, so the loop
// ends. Likewise PreviousGrapheme stops at 0.
std::size_t NextGrapheme(std::u16string_view Chars, std::size_t Pos) {
  do {
    Pos = NextCodePoint(Chars, Pos);
  } while (!IsGraphemeBoundary(Chars, Pos));
  return Pos;
}

std::size_t PreviousGrapheme(std::u16string_view Chars, std::size_t Pos) {
  do {
    Pos = PreviousCodePoint(Chars, Pos);
  } while (!IsGraphemeBoundary(Chars, Pos));
  return Pos;
}

std::size_t GraphemeStart(std::u16string_view Chars, std::size_t Pos) {
  Pos = std::min(Pos, Chars.size());
  return IsGraphemeBoundary(Chars, Pos) ? Pos : PreviousGrapheme(Chars, Pos);
}

bool IsBlankChar(char16_t C) {
  return (C >= 0x09 && C <= 0x0D) || C == 0x20 || C == 0x85 || C == 0xA0 || C == 0x1680 ||
         (C >= 0x2000 && C <= 0x200A) || C == 0x2028 || C == 0x2029 || C == 0x202F || C == 0x205F ||
         C == 0x3000;
}

// Example: in "foo, bar", a step from 0 stops at 3 before the comma, and a step from 3 passes the
// comma and the blank and stops at 5.
std::size_t NextWord(std::u16string_view Chars, std::size_t Pos) {
  const std::size_t N = Chars.size();
  if (Pos >= N) {
    return N;
  }
  if (IsSeparator(Chars[Pos])) {
    while (Pos < N && IsSeparator(Chars[Pos])) {
      ++Pos;
    }
  } else {
    while (Pos < N && !IsBlankChar(Chars[Pos]) && !IsSeparator(Chars[Pos])) {
      ++Pos;
    }
  }
  while (Pos < N && IsBlankChar(Chars[Pos])) {
    ++Pos;
  }
  return Pos;
}

// Example: in "foo, bar", a step back from 5 passes the blank and then the comma, and lands at 3.
std::size_t PreviousWord(std::u16string_view Chars, std::size_t Pos) {
  Pos = std::min(Pos, Chars.size());
  while (Pos > 0 && IsBlankChar(Chars[Pos - 1])) {
    --Pos;
  }
  if (Pos > 0 && IsSeparator(Chars[Pos - 1])) {
    while (Pos > 0 && IsSeparator(Chars[Pos - 1])) {
      --Pos;
    }
  } else {
    while (Pos > 0 && !IsBlankChar(Chars[Pos - 1]) && !IsSeparator(Chars[Pos - 1])) {
      --Pos;
    }
  }
  return Pos;
}

// Example: in "foo bar", Pos 1 or Pos 3 (the blank) both give Start 0. NextWord then returns 4,
// and the trim brings End back to 3. An empty text gives {0, 0}.
std::pair<std::size_t, std::size_t> WordAt(std::u16string_view Chars, std::size_t Pos) {
  const std::size_t Next = std::min(Pos + 1, Chars.size());
  const std::size_t Start = PreviousWord(Chars, Next);
  std::size_t End = NextWord(Chars, Start);
  while (End > std::max(Pos, Start) && IsBlankChar(Chars[End - 1])) {
    --End;
  }
  return {Start, End};
}
