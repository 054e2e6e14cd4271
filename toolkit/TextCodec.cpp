#include "toolkit/TextCodec.h"
#include "toolkit/HugePages.h"
#include "toolkit/TextCodecPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 for the bytes 0x80 to 0x9F; from 0xA0 up a byte is the
// character of the same value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252Char(unsigned char Byte) {
  return Byte >= 0x80 && Byte < 0xA0 ? Windows1252High[Byte - 0x80] : char16_t(Byte);
}

bool InRange(unsigned char Byte, unsigned char Low, unsigned char High) {
  return Byte >= Low && Byte <= High;
}

// The length of the valid UTF-8 sequence that starts at Text[I] with a lead
// byte from 0x80 up, or 0 when there is none. The ranges of the second byte
// keep out overlong forms, surrogates and code points above U+10FFFF.
std::size_t SequenceLength(std::string_view Text, std::size_t I) {
  const auto At = [&Text](std::size_t K) {
    return K < Text.size() ? static_cast<unsigned char>(Text[K]) : 0;
  };
  const unsigned char Lead = At(I);
  const unsigned char Second = At(I + 1);
  if (InRange(Lead, 0xC2, 0xDF))
    return InRange(Second, 0x80, 0xBF) ? 2 : 0;
  if (InRange(Lead, 0xE0, 0xEF)) {
    const unsigned char Low = Lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char High = Lead == 0xED ? 0x9F : 0xBF;
    return InRange(Second, Low, High) && InRange(At(I + 2), 0x80, 0xBF) ? 3 : 0;
  }
  if (InRange(Lead, 0xF0, 0xF4)) {
    const unsigned char Low = Lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char High = Lead == 0xF4 ? 0x8F : 0xBF;
    return InRange(Second, Low, High) && InRange(At(I + 2), 0x80, 0xBF) &&
                   InRange(At(I + 3), 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

// Writes the character(s) of the bytes from Text[I] (at least 0x80) to Out
// and returns the index after them.
std::size_t DecodeAt(std::string_view Text, std::size_t I, char16_t*& Out) {
  const std::size_t Length = SequenceLength(Text, I);
  if (Length == 0) {
    *Out++ = Windows1252Char(static_cast<unsigned char>(Text[I]));
    return I + 1;
  }
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data()) + I;
  char32_t Code = Bytes[0] & (0x7F >> Length);
  for (std::size_t K = 1; K < Length; ++K)
    Code = (Code << 6) | (Bytes[K] & 0x3F);
  if (Code < 0x10000) {
    *Out++ = static_cast<char16_t>(Code);
  } else {
    Code -= 0x10000;
    *Out++ = static_cast<char16_t>(0xD800 + (Code >> 10));
    *Out++ = static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
  }
  return I + Length;
}

// Blocks of 16: the units of the plain ASCII bytes at the start of a block
// (no byte from 0x80 up, and with Lines no CR or LF) are written in one go.
// Returns how many there were; the caller takes the next one on its own.
// Out must have room for 16 units.
template <bool Lines> std::size_t WidenPlain(const char* In, char16_t* Out) {
#if defined(__SSE2__)
  const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
  const __m128i Zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_unpacklo_epi8(Bytes, Zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 8), _mm_unpackhi_epi8(Bytes, Zero));
  unsigned Stop = static_cast<unsigned>(_mm_movemask_epi8(Bytes));
  if constexpr (Lines) {
    const __m128i Breaks = _mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\r')),
                                        _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\n')));
    Stop |= static_cast<unsigned>(_mm_movemask_epi8(Breaks));
  }
  return Stop == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(Stop));
#else
  std::size_t N = 0;
  for (; N < 16; ++N) {
    const auto B = static_cast<unsigned char>(In[N]);
    if (B >= 0x80 || (Lines && (B == '\r' || B == '\n')))
      break;
    Out[N] = B;
  }
  return N;
#endif
}

// The reverse: how many units at the start of a block of 16 are plain ASCII
// (below 0x80, and with Lines not '\n'); with Out, their bytes are written
// there, which must have room for 16.
template <bool Lines> std::size_t NarrowPlain(const char16_t* In, char* Out) {
#if defined(__SSE2__)
  const __m128i Low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
  const __m128i High = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + 8));
  const __m128i NotAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i Zero = _mm_setzero_si128();
  // All ones in each unit that is plain.
  __m128i PlainLow = _mm_cmpeq_epi16(_mm_and_si128(Low, NotAscii), Zero);
  __m128i PlainHigh = _mm_cmpeq_epi16(_mm_and_si128(High, NotAscii), Zero);
  if constexpr (Lines) {
    const __m128i Break = _mm_set1_epi16('\n');
    PlainLow = _mm_andnot_si128(_mm_cmpeq_epi16(Low, Break), PlainLow);
    PlainHigh = _mm_andnot_si128(_mm_cmpeq_epi16(High, Break), PlainHigh);
  }
  const unsigned Plain =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(PlainLow, PlainHigh)));
  if (Out != nullptr)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(Low, High));
  const unsigned Stop = ~Plain & 0xFFFFu;
  return Stop == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(Stop));
#else
  std::size_t N = 0;
  for (; N < 16; ++N) {
    const char16_t C = In[N];
    if (C >= 0x80 || (Lines && C == u'\n'))
      break;
    if (Out != nullptr)
      Out[N] = static_cast<char>(C);
  }
  return N;
#endif
}

// Bytes to characters; with Lines, CR LF becomes '\n' and a lone CR or LF
// its symbol. A character never takes more units than its bytes, so the
// result fits in Text.size() units. Without Blocks, one byte at a time.
template <bool Lines, bool Blocks = true>
std::size_t Decode(std::string_view Text, char16_t* const Begin) {
  char16_t* Out = Begin;
  const std::size_t Size = Text.size();
  for (std::size_t I = 0; I < Size;) {
    // Out never runs ahead of I, so a block that fits in Text fits in Chars.
    if (Blocks && Size - I >= 16) {
      const std::size_t Plain = WidenPlain<Lines>(Text.data() + I, Out);
      Out += Plain;
      I += Plain;
      if (Plain == 16)
        continue;
    }
    const auto B = static_cast<unsigned char>(Text[I]);
    if (B >= 0x80) {
      I = DecodeAt(Text, I, Out);
    } else if (Lines && B == '\r') {
      const bool Pair = I + 1 < Size && Text[I + 1] == '\n';
      *Out++ = Pair ? u'\n' : SymbolForCR;
      I += Pair ? 2 : 1;
    } else if (Lines && B == '\n') {
      *Out++ = SymbolForLF;
      ++I;
    } else {
      *Out++ = B;
      ++I;
    }
  }
  return static_cast<std::size_t>(Out - Begin);
}

template <bool Lines, bool Blocks = true> std::u16string Decode(std::string_view Text) {
  std::u16string Chars(Text.size(), u'\0');
  Chars.resize(Decode<Lines, Blocks>(Text, Chars.data()));
  return Chars;
}

bool IsHighSurrogate(char16_t C) {
  return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char16_t C) {
  return C >= 0xDC00 && C <= 0xDFFF;
}

// The bytes of the character at Chars[I] (a surrogate pair takes two units)
// and how many units it took.
struct TEncoded {
  unsigned char Bytes[4];
  std::size_t Size;
  std::size_t Units;
};

TEncoded EncodeAt(std::u16string_view Chars, std::size_t I) {
  const char16_t C = Chars[I];
  if (C < 0x800) {
    return {{static_cast<unsigned char>(0xC0 | (C >> 6)),
             static_cast<unsigned char>(0x80 | (C & 0x3F))},
            2,
            1};
  }
  if (IsHighSurrogate(C) && I + 1 < Chars.size() && IsLowSurrogate(Chars[I + 1])) {
    const char32_t Code = 0x10000 + ((char32_t(C) - 0xD800) << 10) + (Chars[I + 1] - 0xDC00);
    return {{static_cast<unsigned char>(0xF0 | (Code >> 18)),
             static_cast<unsigned char>(0x80 | ((Code >> 12) & 0x3F)),
             static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F)),
             static_cast<unsigned char>(0x80 | (Code & 0x3F))},
            4,
            2};
  }
  // A lone surrogate has no bytes: it becomes the replacement character.
  const char32_t Code = IsHighSurrogate(C) || IsLowSurrogate(C) ? char32_t(0xFFFD) : char32_t(C);
  return {{static_cast<unsigned char>(0xE0 | (Code >> 12)),
           static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F)),
           static_cast<unsigned char>(0x80 | (Code & 0x3F))},
          3,
          1};
}

// Writes the bytes of Chars to Out, which has room for all of them, and
// returns how many were written.
template <bool Lines, bool Blocks> std::size_t WriteNarrow(std::u16string_view Chars, char* Out) {
  char* const Start = Out;
  const std::size_t Count = Chars.size();
  for (std::size_t I = 0; I < Count;) {
    // Every unit left makes at least one byte, so 16 of them leave room for
    // a block.
    if (Blocks && Count - I >= 16) {
      const std::size_t Plain = NarrowPlain<Lines>(Chars.data() + I, Out);
      Out += Plain;
      I += Plain;
      if (Plain == 16)
        continue;
    }
    const char16_t C = Chars[I];
    if (C < 0x80) {
      if (Lines && C == u'\n')
        *Out++ = '\r';
      *Out++ = static_cast<char>(C);
      ++I;
    } else if (Lines && (C == SymbolForCR || C == SymbolForLF)) {
      *Out++ = C == SymbolForCR ? '\r' : '\n';
      ++I;
    } else {
      const TEncoded E = EncodeAt(Chars, I);
      for (std::size_t K = 0; K < E.Size; ++K)
        *Out++ = static_cast<char>(E.Bytes[K]);
      I += E.Units;
    }
  }
  return static_cast<std::size_t>(Out - Start);
}

// How many bytes WriteNarrow writes.
template <bool Lines, bool Blocks> std::size_t NarrowSize(std::u16string_view Chars) {
  const std::size_t Count = Chars.size();
  std::size_t Size = 0;
  for (std::size_t I = 0; I < Count;) {
    if (Blocks && Count - I >= 16) {
      const std::size_t Plain = NarrowPlain<Lines>(Chars.data() + I, nullptr);
      Size += Plain;
      I += Plain;
      if (Plain == 16)
        continue;
    }
    const char16_t C = Chars[I];
    if (C < 0x80) {
      Size += Lines && C == u'\n' ? 2 : 1;
      ++I;
    } else if (Lines && (C == SymbolForCR || C == SymbolForLF)) {
      ++Size;
      ++I;
    } else {
      const TEncoded E = EncodeAt(Chars, I);
      Size += E.Size;
      I += E.Units;
    }
  }
  return Size;
}

// Characters to bytes; with Lines, '\n' becomes CR LF and the symbols for CR
// and LF their bytes. The size is counted first so the result is written
// in place, once. Without Blocks, one unit at a time.
template <bool Lines, bool Blocks = true> std::string Encode(std::u16string_view Chars) {
  const std::size_t Size = NarrowSize<Lines, Blocks>(Chars);
  std::string Text;
#if defined(__cpp_lib_string_resize_and_overwrite)
  // Not zero-filled first: every byte is written.
  Text.resize_and_overwrite(Size, [&](char* Out, std::size_t) {
    PreferHugePages(Out, Size);
    WriteNarrow<Lines, Blocks>(Chars, Out);
    return Size;
  });
#else
  Text.resize(Size);
  WriteNarrow<Lines, Blocks>(Chars, Text.data());
#endif
  return Text;
}

} // namespace

std::u16string TextToChars(std::string_view Text) {
  return Decode<false>(Text);
}

std::size_t TextToChars(std::string_view Text, char16_t* Out) {
  return Decode<false>(Text, Out);
}

std::string CharsToText(std::u16string_view Chars) {
  return Encode<false>(Chars);
}

std::size_t CharsToTextSize(std::u16string_view Chars) {
  return NarrowSize<false, true>(Chars);
}

void CharsToTextInPieces(std::u16string_view Chars,
                         const std::function<void(std::string_view Piece)>& Take) {
  constexpr std::size_t Units = 16384;
  // Three bytes at most for each unit, a surrogate pair kept whole included.
  std::string Piece(3 * (Units + 1), '\0');
  for (std::size_t From = 0; From < Chars.size();) {
    std::size_t To = std::min(Chars.size(), From + Units);
    if (To < Chars.size() && Chars[To - 1] >= 0xD800 && Chars[To - 1] < 0xDC00) {
      ++To;
    }
    Take({Piece.data(), WriteNarrow<false, true>(Chars.substr(From, To - From), Piece.data())});
    From = To;
  }
}

std::u16string TextToLines(std::string_view Text) {
  return Decode<true>(Text);
}

std::size_t TextToLines(std::string_view Text, char16_t* Out) {
  return Decode<true>(Text, Out);
}

std::string LinesToText(std::u16string_view Chars) {
  return Encode<true>(Chars);
}

std::size_t LinesToText(std::u16string_view Chars, char* Out) {
  return WriteNarrow<true, true>(Chars, Out);
}

std::u16string DecodeOneByOne(std::string_view Text, bool Lines) {
  return Lines ? Decode<true, false>(Text) : Decode<false, false>(Text);
}

std::string EncodeOneByOne(std::u16string_view Chars, bool Lines) {
  return Lines ? Encode<true, false>(Chars) : Encode<false, false>(Chars);
}

bool IsAscii(std::string_view Text) {
  const char* P = Text.data();
  const char* const End = P + Text.size();
  for (; End - P >= 8; P += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, P, sizeof Word);
    if (Word & 0x8080808080808080u) {
      return false;
    }
  }
  return std::all_of(P, End, [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}
