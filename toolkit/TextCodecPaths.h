#pragma once
// The code page's conversions without their blocks of 16: one byte or unit
// at a time, the plain reading that the block-wise conversions must match.
// For tests and benchmarks only.

#include <string>
#include <string_view>

std::u16string DecodeOneByOne(std::string_view Text, bool Lines);
std::string EncodeOneByOne(std::u16string_view Chars, bool Lines);
