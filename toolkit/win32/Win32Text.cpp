/*
 * Converts between the toolkit's 8-bit text and the UTF-16 of the Win32 -W calls through
 * TextCodec's mapping, converts system strings to UTF-8, and reads a window's text. Because
 * wchar_t and char16_t have the same size, the two string types convert unit by unit.
 */
#include "toolkit/win32/Win32Text.h"

#include "toolkit/TextCodec.h"

namespace {

// wchar_t is a UTF-16 code unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(const std::u16string& Chars) {
  return std::wstring(Chars.begin(), Chars.end());
}

std::u16string Utf16(std::wstring_view Chars) {
  return std::u16string(Chars.begin(), Chars.end());
}

} // namespace

std::wstring ToWide(std::string_view Text) {
  return Wide(TextToChars(Text));
}

std::string FromWide(std::wstring_view Chars) {
  return CharsToText(Utf16(Chars));
}

std::string WideToUtf8(std::wstring_view Chars) {
  if (Chars.empty()) {
    return {};
  }
  // The first call, with no buffer, returns the needed byte count; the second fills a string of
  // exactly that size.
  const int Size = WideCharToMultiByte(CP_UTF8, 0, Chars.data(), int(Chars.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string Result(std::size_t(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Chars.data(), int(Chars.size()), Result.data(), Size, nullptr,
                      nullptr);
  return Result;
}

std::wstring WindowText(HWND Handle) {
  const int Length = GetWindowTextLengthW(Handle);
  // One extra unit holds the terminating null that GetWindowTextW writes. The string is then cut
  // to the count it reports, or to empty when the call fails.
  std::wstring Text(std::size_t(Length) + 1, L'\0');
  const int Got = GetWindowTextW(Handle, Text.data(), Length + 1);
  Text.resize(std::size_t(Got > 0 ? Got : 0));
  return Text;
}
