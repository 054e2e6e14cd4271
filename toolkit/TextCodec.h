#pragma once
// Our Text is 8-bit; widgets hold characters (UTF-16 code units). The one
// place where the two meet, for every backend. The program's code page is
// UTF-8:
// - characters become their UTF-8 bytes (a lone surrogate, which has none,
//   becomes U+FFFD);
// - a valid UTF-8 sequence (shortest form, no surrogates, up to U+10FFFF)
//   becomes its character; each byte that is not part of one shows as the
//   character it has in Windows-1252, the fallback browsers use for legacy
//   text (its five unassigned bytes as U+0081, U+008D, U+008F, U+0090 and
//   U+009D). So "caf\xE9" and "caf\xC3\xA9" both show as "café".
// Both directions run in linear time, with a fast path for ASCII.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whether every byte is below 0x80: such a text is its own UTF-8, and its
// characters read back as the same bytes.
bool IsAscii(std::string_view Text);

std::u16string TextToChars(std::string_view Text);
// The same written to Out, which needs room for Text.size() units (never
// more are taken); returns how many were written. Lets a widget's own
// string take the characters without a copy in between.
std::size_t TextToChars(std::string_view Text, char16_t* Out);
std::string CharsToText(std::u16string_view Chars);
// How many bytes CharsToText gives.
std::size_t CharsToTextSize(std::u16string_view Chars);
// The bytes of CharsToText handed to Take in pieces, one after the other,
// never a character cut: a text of megabytes is read without a copy of it
// whole.
void CharsToTextInPieces(std::u16string_view Chars,
                         const std::function<void(std::string_view Piece)>& Take);

// Multi-line text areas break lines at '\n'. CR LF in the Text is a line
// break; a lone CR or LF is no line break and shows as the symbol U+240D or
// U+240A, which reads back as that byte.
inline constexpr char16_t SymbolForCR = u'\u240D';
inline constexpr char16_t SymbolForLF = u'\u240A';
std::u16string TextToLines(std::string_view Text);
std::size_t TextToLines(std::string_view Text, char16_t* Out);
std::string LinesToText(std::u16string_view Chars);
// The same written to Out, which needs room for three bytes per unit;
// returns how many were written.
std::size_t LinesToText(std::u16string_view Chars, char* Out);
