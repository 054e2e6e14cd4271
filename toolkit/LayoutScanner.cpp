/*
 * Cuts the layout text into tokens. Next skips blanks, line breaks and // comments, then picks a
 * reader by the first character: identifier, integer, string, hex binary data, or a one-character
 * symbol. FPos and FLine are the cursor that every reader moves on. FLastLine keeps the last
 * token's line for the end token. Faults throw TScanError through Fail with the current line, but
 * unterminated binary data names the line its brace opened on.
 */
#include "toolkit/LayoutScanner.h"

#include "toolkit/TextCodec.h"

namespace {

bool IsLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// Gives -1 when the character is no digit or its value is not below Base: 'a' is 10, so in base 10
// it gives -1.
int DigitValue(char C, int Base) {
  int Value = -1;
  if (IsDigit(C))
    Value = C - '0';
  else if (C >= 'a' && C <= 'f')
    Value = C - 'a' + 10;
  else if (C >= 'A' && C <= 'F')
    Value = C - 'A' + 10;
  return Value < Base ? Value : -1;
}

} // namespace

TToken TScanner::Next() {
  SkipBlanks();
  TToken Token;
  Token.Line = FLine;
  if (AtEnd()) {
    // The end of the text is reported where its last token stood.
    Token.Line = FLastLine;
    return Token;
  }
  const char C = Peek();
  if (IsLetter(C)) {
    Token.Kind = tkIdent;
    const std::size_t Start = FPos;
    while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '.')
      ++FPos;
    Token.Text = FText.substr(Start, FPos - Start);
  } else if (IsDigit(C) || C == '$' || (C == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    ReadInteger(Token);
  } else if (C == '\'' || C == '#') {
    ReadString(Token);
  } else if (C == '{') {
    ReadBinary(Token);
  } else if (std::string_view(":=[](),+").find(C) != std::string_view::npos) {
    Token.Kind = tkSymbol;
    Token.Text = C;
    ++FPos;
  } else {
    Fail(C > ' ' && C < 0x7F
             ? "unexpected \"" + std::string(1, C) + "\""
             : "unexpected character #" + std::to_string(static_cast<unsigned char>(C)));
  }
  FLastLine = FLine;
  return Token;
}

void TScanner::SkipBlanks() {
  while (!AtEnd()) {
    const char C = Peek();
    if (C == '\n') {
      ++FLine;
      ++FPos;
    } else if (C == ' ' || C == '\t' || C == '\r') {
      ++FPos;
    } else if (C == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n')
        ++FPos;
    } else {
      break;
    }
  }
}

// Decimal digits, or hexadecimal ones after '$'.
long long TScanner::ReadNumber(long long Limit) {
  int Base = 10;
  if (Peek() == '$') {
    Base = 16;
    ++FPos;
  }
  long long Value = 0;
  std::size_t Digits = 0;
  // Checked after each digit, so Value never exceeds Limit times Base plus one digit and cannot
  // overflow.
  for (int Digit; (Digit = DigitValue(Peek(), Base)) >= 0; ++FPos, ++Digits) {
    Value = Value * Base + Digit;
    if (Value > Limit)
      Fail("number too large");
  }
  // A number needs at least one digit and may not run into a letter: '$' alone and '12ab' both
  // fail.
  if (Digits == 0 || IsLetter(Peek()) || IsDigit(Peek()))
    Fail("bad number");
  return Value;
}

void TScanner::ReadInteger(TToken& Token) {
  Token.Kind = tkInteger;
  // The sign is applied after reading, so the limit bounds the magnitude: -$FFFFFFFF gives
  // -4294967295.
  const bool Negative = Peek() == '-';
  if (Negative)
    ++FPos;
  Token.Integer = ReadNumber(0xFFFFFFFFLL);
  if (Negative)
    Token.Integer = -Token.Integer;
}

// Quoted runs and #nn character codes written without blanks between them
// make one string.
void TScanner::ReadString(TToken& Token) {
  Token.Kind = tkString;
  std::u16string Chars;
  const auto Append = [&Chars](char32_t Code) {
    // Above U+FFFF the code becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
    // 0xD83D and 0xDE00.
    if (Code <= 0xFFFF) {
      Chars += static_cast<char16_t>(Code);
    } else {
      Code -= 0x10000;
      Chars += static_cast<char16_t>(0xD800 + (Code >> 10));
      Chars += static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
    }
  };
  for (;;) {
    if (Peek() == '\'') {
      ++FPos;
      for (;;) {
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
          Fail("unterminated string");
        // Two quotes in a row stand for one quote character: the first is skipped and the second
        // is read as text below.
        if (Peek() == '\'') {
          ++FPos;
          if (Peek() != '\'')
            break;
        }
        Append(ReadUtf8());
      }
    } else if (Peek() == '#') {
      ++FPos;
      Append(static_cast<char32_t>(ReadNumber(0x10FFFF)));
    } else {
      break;
    }
  }
  Token.Text = CharsToText(Chars);
}

char32_t TScanner::ReadUtf8() {
  const auto Lead = static_cast<unsigned char>(FText[FPos++]);
  if (Lead < 0x80)
    return Lead;
  // The count of continuation bytes comes from the lead's top bits; a lone continuation byte (0x80
  // to 0xBF) gives 0 and fails.
  const int More = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : 0;
  if (More == 0 || Lead > 0xF4)
    Fail("invalid UTF-8");
  // 0x3F >> More keeps the lead's payload bits: five for a two-byte form, four for three bytes,
  // three for four.
  char32_t Code = Lead & (0x3F >> More);
  for (int Index = 0; Index < More; ++Index, ++FPos) {
    // Peek gives '\0' past the end, so a sequence cut short fails here.
    const auto Byte = static_cast<unsigned char>(Peek());
    if ((Byte & 0xC0) != 0x80)
      Fail("invalid UTF-8");
    Code = (Code << 6) | (Byte & 0x3F);
  }
  // The shortest form only, and no surrogates.
  static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
  if (Code < Least[More] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    Fail("invalid UTF-8");
  return Code;
}

void TScanner::ReadBinary(TToken& Token) {
  Token.Kind = tkBinary;
  const int StartLine = FLine;
  ++FPos;
  int High = -1;
  for (;;) {
    if (AtEnd())
      throw TScanError{StartLine, "unterminated binary data"};
    const char C = FText[FPos++];
    if (C == '}')
      break;
    if (C == '\n') {
      ++FLine;
    } else if (C != ' ' && C != '\t' && C != '\r') {
      const int Digit = DigitValue(C, 16);
      if (Digit < 0)
        Fail("bad binary data");
      if (High < 0) {
        High = Digit;
      } else {
        // Digits pair high then low across blanks and line breaks, so {0A 1 B} gives 0x0A and
        // 0x1B.
        Token.Bytes.push_back(static_cast<std::uint8_t>(High * 16 + Digit));
        High = -1;
      }
    }
  }
  if (High >= 0)
    Fail("odd number of digits in binary data");
}
