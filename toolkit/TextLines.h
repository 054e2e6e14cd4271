#pragma once
// Lines of a text area's text, as separated by CR LF (not as wrapped on the
// screen), for backends that keep the text themselves.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view LineBreak = "\r\n";

// Start of line Index in Text, or npos when the text has no such line (an
// empty text has an empty line 0).
std::size_t LineStart(std::string_view Text, int Index);

// Line Index of a view's characters, as separated by '\n': where it starts
// and where it ends (its break excluded); false when there is no such line.
// Scans a line of megabytes eight units at a time.
bool FindLine(std::u16string_view Chars, std::size_t Index, std::size_t& Start, std::size_t& End);

// Text with line Index replaced by Line, which may hold CR LF pairs; Text
// comes back unchanged when it has no such line.
std::string ReplaceLine(std::string_view Text, int Index, std::string_view Line);
