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

// Text with line Index replaced by Line, which may hold CR LF pairs; Text
// comes back unchanged when it has no such line.
std::string ReplaceLine(std::string_view Text, int Index, std::string_view Line);
