#pragma once
// Where the caret may stop in UTF-16 text: between grapheme clusters
// (Unicode's extended grapheme clusters: a letter with its marks, a
// surrogate pair, an emoji sequence joined by ZWJ, a flag's two regional
// indicators, a Hangul syllable), and where word steps land. Positions count
// UTF-16 units.

#include <cstddef>
#include <string_view>
#include <utility>

// The code point that starts at Pos; a lone surrogate is itself.
char32_t CodePointAt(std::u16string_view Chars, std::size_t Pos);
// The start of the code point after / before Pos; never between the halves
// of a surrogate pair.
std::size_t NextCodePoint(std::u16string_view Chars, std::size_t Pos);
std::size_t PreviousCodePoint(std::u16string_view Chars, std::size_t Pos);

bool IsGraphemeBoundary(std::u16string_view Chars, std::size_t Pos);
std::size_t NextGrapheme(std::u16string_view Chars, std::size_t Pos);
std::size_t PreviousGrapheme(std::u16string_view Chars, std::size_t Pos);
// Pos, or the boundary before it when it falls inside a cluster.
std::size_t GraphemeStart(std::u16string_view Chars, std::size_t Pos);

// Word steps as a text box takes them: a word is a run of characters that
// are neither blanks nor punctuation, a run of punctuation is a word of its
// own, and a step forward also passes the blanks after the word.
bool IsBlankChar(char16_t C);
std::size_t NextWord(std::u16string_view Chars, std::size_t Pos);
std::size_t PreviousWord(std::u16string_view Chars, std::size_t Pos);
// What a double-click at Pos selects: the word or punctuation run there,
// without blanks after it.
std::pair<std::size_t, std::size_t> WordAt(std::u16string_view Chars, std::size_t Pos);
