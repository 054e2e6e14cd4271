#pragma once
// Our Text is 8-bit; widgets hold characters (UTF-16 code units). The one
// place where the two meet:
// - U+0000 to U+00FF is the byte of the same value, both ways, so every byte
//   shows as one character and comes back unchanged;
// - a character above U+00FF has no byte: it becomes its UTF-8 bytes rather
//   than being lost.

#include <string>
#include <string_view>

std::u16string TextToChars(std::string_view Text);
std::string CharsToText(std::u16string_view Chars);

// Multi-line text areas break lines at '\n'. CR LF in the Text is a line
// break; a lone CR or LF is no line break and shows as the symbol U+240D or
// U+240A, which reads back as that byte.
std::u16string TextToLines(std::string_view Text);
std::string LinesToText(std::u16string_view Chars);
