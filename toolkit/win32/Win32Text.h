#pragma once
// Our 8-bit Text against the UTF-16 that Windows' -W functions take, by the
// toolkit's one mapping (TextCodec.h).

#include <string>
#include <string_view>

#include "toolkit/win32/Windows.h"

std::wstring ToWide(std::string_view Text);
std::string FromWide(std::wstring_view Chars);
// UTF-8 for what comes from the system (file names).
std::string WideToUtf8(std::wstring_view Chars);

// A window's whole text.
std::wstring WindowText(HWND Handle);
