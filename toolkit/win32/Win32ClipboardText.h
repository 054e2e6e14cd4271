#pragma once
// The clipboard's text (CF_UNICODETEXT) as every part of the backend opens,
// reads and writes it.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/win32/Windows.h"

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard(HWND Owner);
// The text on the open clipboard, if it holds any.
std::optional<std::u16string> ClipboardChars();
// Puts the characters of Bytes on the open clipboard, written straight
// into the clipboard's block: a text of megabytes is not copied on the way.
void PutClipboardBytes(std::string_view Bytes);
// The text the clipboard holds once PutClipboardBytes put Bytes there.
std::u16string ClipboardCharsOf(std::string_view Bytes);
