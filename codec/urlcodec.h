#pragma once

// URL percent-encoding and its reverse.
//
// A text is a std::string of bytes: every value 0x00..0xFF, 0x00 included, is an
// ordinary character. Bytes are classified by value alone; no locale or code page
// is consulted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes ASCII letters and digits as themselves, a space as "+" (SpaceAsPlus) or
// "%20", and every other byte as "%" and two upper-case hex digits.
std::string URLEncode(std::string_view source, bool SpaceAsPlus);
// The same written to target, which has room for URLEncodeRoom(source.size())
// bytes; returns how many were written.
std::size_t URLEncodeTo(std::string_view source, bool SpaceAsPlus, char* target);
constexpr std::size_t URLEncodeRoom(std::size_t size) {
  // Every byte expands to at most three.
  return 3 * size;
}

// Turns "+" into a space and "%" plus the next two characters, whatever they are,
// into one byte; other bytes pass unchanged. Single pass: a decoded byte is never
// decoded again. Rejects nothing: an escape that is not two hex digits gives 0x00,
// except that a second character "H"/"h" is dropped ("%4h" gives 0x04). A "%" too
// close to the end reads 0x00 for the missing characters (so gives 0x00).
std::string URLDecode(std::string_view source);
// The same written to target, which has room for URLDecodeRoom(source.size())
// bytes; returns how many were written.
std::size_t URLDecodeTo(std::string_view source, char* target);
constexpr std::size_t URLDecodeRoom(std::size_t size) {
  // Each step consumes at least one byte and appends exactly one.
  return size;
}

// Decodes a text that arrives in pieces into target, as URLDecode decodes
// the pieces joined; target has room for URLDecodeRoom of their joined size.
// Spares a text of megabytes being joined first.
class TURLDecoder {
public:
  explicit TURLDecoder(char* target) : FTarget(target) {}
  void Add(std::string_view piece);
  // Decodes what was held back; returns how many bytes were written in all.
  std::size_t Finish();

private:
  char* FTarget;
  std::size_t FWritten = 0;
  // The end of what came so far, where an escape may go on in the next piece.
  std::string FHeld;
};

// Parses hex digits of either case into a signed 64-bit value. One final "H" or
// "h" is dropped. The value wraps modulo 2^64, so of a long run only the last 16
// digits count; the result is those bits in two's complement. Any other character
// (sign, "0x" prefix, blank, byte >= 0x80) makes the result 0, as does an empty
// text.
// Texts of any length are read in full under the same rules; there is no
// 255-character limit, so nothing is silently cut off.
std::int64_t HexToInt64(std::string_view text);
