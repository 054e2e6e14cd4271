#include "codec/urlcodec.h"

#include <array>
#include <cstddef>

namespace {

enum class ByteClass : std::uint8_t { Escaped, Literal, Space };

// Classification by byte value; <cctype> would depend on the locale.
constexpr std::array<ByteClass, 256> kEncodeClass = [] {
  std::array<ByteClass, 256> table{};
  for (auto& c : table) {
    c = ByteClass::Escaped;
  }
  for (int b = '0'; b <= '9'; ++b) {
    table[b] = ByteClass::Literal;
  }
  for (int b = 'A'; b <= 'Z'; ++b) {
    table[b] = ByteClass::Literal;
  }
  for (int b = 'a'; b <= 'z'; ++b) {
    table[b] = ByteClass::Literal;
  }
  table[' '] = ByteClass::Space;
  return table;
}();

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

constexpr std::uint8_t kNotHex = 0xFF;

// Digit value of a byte, lower-case letters included (same as upper-casing first).
constexpr std::array<std::uint8_t, 256> kHexValue = [] {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) {
    v = kNotHex;
  }
  for (int b = '0'; b <= '9'; ++b) {
    table[b] = static_cast<std::uint8_t>(b - '0');
  }
  for (int b = 'A'; b <= 'F'; ++b) {
    table[b] = static_cast<std::uint8_t>(b - 'A' + 10);
    table[b - 'A' + 'a'] = static_cast<std::uint8_t>(b - 'A' + 10);
  }
  return table;
}();

// Index tables through unsigned char so bytes >= 0x80 never go negative.
constexpr unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

} // namespace

std::string URLEncode(std::string_view source, bool SpaceAsPlus) {
  std::string result;
  // Every byte expands to at most three, so this is the only allocation.
  result.reserve(source.size() * 3);
  for (char c : source) {
    const unsigned char b = Byte(c);
    switch (kEncodeClass[b]) {
    case ByteClass::Literal:
      result.push_back(c);
      break;
    case ByteClass::Space:
      if (SpaceAsPlus) {
        result.push_back('+');
        break;
      }
      [[fallthrough]];
    case ByteClass::Escaped:
      result.push_back('%');
      result.push_back(kUpperHexDigits[b >> 4]);
      result.push_back(kUpperHexDigits[b & 0x0F]);
      break;
    }
  }
  return result;
}

std::string URLDecode(std::string_view source) {
  std::string result;
  // Each step consumes at least one byte and appends exactly one.
  result.reserve(source.size());
  const std::size_t n = source.size();
  std::size_t p = 0;
  while (p < n) {
    const char c = source[p];
    if (c == '%') {
      // Missing characters past the end read as 0x00, which is no hex digit.
      const char escape[2] = {p + 1 < n ? source[p + 1] : '\0', p + 2 < n ? source[p + 2] : '\0'};
      const auto value = static_cast<std::uint64_t>(HexToInt64(std::string_view(escape, 2)));
      result.push_back(static_cast<char>(value & 0xFF));
      p += 3;
    } else if (c == '+') {
      result.push_back(' ');
      ++p;
    } else {
      result.push_back(c);
      ++p;
    }
  }
  return result;
}

std::int64_t HexToInt64(std::string_view text) {
  if (!text.empty() && (text.back() == 'H' || text.back() == 'h')) {
    text.remove_suffix(1);
  }
  // Unsigned, so overflow wraps instead of being undefined.
  std::uint64_t value = 0;
  for (char c : text) {
    const std::uint8_t digit = kHexValue[Byte(c)];
    if (digit == kNotHex) {
      return 0;
    }
    value = (value << 4) | digit;
  }
  return static_cast<std::int64_t>(value);
}
