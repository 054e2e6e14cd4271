#pragma once

// Byte tables shared by the codec's kernels. Bytes are sorted by value alone;
// <cctype> would depend on the locale.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace codec_tables {

constexpr bool IsLiteral(int b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// What one source byte becomes: up to three bytes, and in [3] how many of them
// count. Kernels copy all four at once and advance by [3], so a store never
// needs a branch.
using TPiece = std::array<char, 4>;

constexpr std::array<TPiece, 256> MakePieces(bool SpaceAsPlus) {
  std::array<TPiece, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (IsLiteral(b)) {
      table[b] = {static_cast<char>(b), 0, 0, 1};
    } else if (b == ' ' && SpaceAsPlus) {
      table[b] = {'+', 0, 0, 1};
    } else {
      table[b] = {'%', kUpperHexDigits[b >> 4], kUpperHexDigits[b & 0x0F], 3};
    }
  }
  return table;
}

inline constexpr std::array<TPiece, 256> kPiecesPlus = MakePieces(true);
inline constexpr std::array<TPiece, 256> kPieces20 = MakePieces(false);

constexpr const std::array<TPiece, 256>& Pieces(bool SpaceAsPlus) {
  return SpaceAsPlus ? kPiecesPlus : kPieces20;
}

constexpr std::uint8_t kNotHex = 0xFF;

// Digit value of a byte, lower-case letters included (same as upper-casing first).
inline constexpr std::array<std::uint8_t, 256> kHexValue = [] {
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

// The byte that an escape's two characters give, as HexToInt64 reads them: two
// hex digits give their value; a digit and a final "H"/"h" give the digit's
// value; anything else gives 0x00.
constexpr char EscapeByte(char first, char second) {
  const std::uint8_t hi = kHexValue[Byte(first)];
  const std::uint8_t lo = kHexValue[Byte(second)];
  if (hi == kNotHex) {
    return 0;
  }
  if (lo != kNotHex) {
    return static_cast<char>(hi << 4 | lo);
  }
  return (second == 'H' || second == 'h') ? static_cast<char>(hi) : 0;
}

// Encodes one byte with a four-byte store; target needs room for four bytes.
inline char* EncodeByteWide(char c, char* target, const std::array<TPiece, 256>& pieces) {
  const TPiece& piece = pieces[Byte(c)];
  std::memcpy(target, piece.data(), 4);
  return target + piece[3];
}

} // namespace codec_tables
