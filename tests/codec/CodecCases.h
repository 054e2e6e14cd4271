#pragma once

// The codec's table of edge cases, shared by every test of something that
// encodes or decodes: the codec itself and the stream converter of the
// command-line program.

#include <cstdio>
#include <string>
#include <vector>

// Shows every byte in failure messages, zero and high bytes included.
inline std::string Show(const std::string& s) {
  std::string out = "\"";
  for (unsigned char b : s) {
    if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
      out.push_back(static_cast<char>(b));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  return out + "\"";
}

// Every byte value once, from 0x00 to 0xFF.
inline std::string AllBytesAscending() {
  std::string s;
  for (int b = 0; b < 256; ++b) {
    s.push_back(static_cast<char>(b));
  }
  return s;
}

struct EncodeCase {
  std::string source;
  std::string withPlus;
  std::string withPercent20;
};

struct DecodeCase {
  std::string source;
  std::string expected;
};

inline const std::vector<EncodeCase>& EncodeCases() {
  using namespace std::string_literals;
  static const std::vector<EncodeCase> cases = {
      {"", "", ""},
      {"a b", "a+b", "a%20b"},
      {"AZaz09", "AZaz09", "AZaz09"},
      {"-_.~*", "%2D%5F%2E%7E%2A", "%2D%5F%2E%7E%2A"},
      {"+", "%2B", "%2B"},
      {"%", "%25", "%25"},
      {"%41", "%2541", "%2541"},
      {"\0"s, "%00", "%00"},
      {"\x05", "%05", "%05"},
      {"\n", "%0A", "%0A"},
      {"\x7F", "%7F", "%7F"},
      {"\x80", "%80", "%80"},
      {"\xE9", "%E9", "%E9"},
      {"\xFF", "%FF", "%FF"},
      {"x.y/a b?q=1&r=2", "x%2Ey%2Fa+b%3Fq%3D1%26r%3D2", "x%2Ey%2Fa%20b%3Fq%3D1%26r%3D2"},
      // Boundaries of the letter and digit ranges.
      {"/09:@AZ[`az{", "%2F09%3A%40AZ%5B%60az%7B", "%2F09%3A%40AZ%5B%60az%7B"},
      {"a\0b"s, "a%00b", "a%00b"},
  };
  return cases;
}

inline const std::vector<DecodeCase>& DecodeCases() {
  using namespace std::string_literals;
  static const std::vector<DecodeCase> cases = {
      {"", ""},
      {"a+b", "a b"},
      {"a b", "a b"},
      {"+%41+", " A "},
      {"%41%42", "AB"},
      {"abc%41def", "abcAdef"},
      {"%4a", "J"},
      {"%4A", "J"},
      {"%e9", "\xE9"},
      {"%E9", "\xE9"},
      {"%00", "\0"s},
      {"%0a", "\n"},
      {"%0A", "\n"},
      {"%Ah", "\n"},
      {"%20", " "},
      {"%2B", "+"},
      {"%2b", "+"},
      {"%25", "%"},
      {"%2541", "%41"},
      {"%", "\0"s},
      {"%4", "\0"s},
      {"100%", "100\0"s},
      {"%41%4", "A\0"s},
      {"%4h", "\x04"},
      {"%4H", "\x04"},
      {"%1h", "\x01"},
      {"%h", "\0"s},
      {"%h4", "\0"s},
      {"%hh", "\0"s},
      {"%zz", "\0"s},
      {"%4x", "\0"s},
      {"%g1", "\0"s},
      {"% 1", "\0"s},
      {"%-1", "\0"s},
      {"%%41", "\0"s + "1"},
      {"%+1", "\0"s},
      // Bytes other than "%" and "+" pass through, zero and high bytes included.
      {"a\0\xFF~"s, "a\0\xFF~"s},
      // A zero byte inside an escape is just a non-digit.
      {"%"s + '\0' + "1x", "\0"s + "x"},
  };
  return cases;
}
