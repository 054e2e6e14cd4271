#include "toolkit/TextCodec.h"

namespace {

constexpr char16_t SymbolForCR = u'\u240D';
constexpr char16_t SymbolForLF = u'\u240A';

void AppendUtf8(std::string& Out, char32_t Code) {
  if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
  } else {
    if (Code < 0x10000) {
      Out += static_cast<char>(0xE0 | (Code >> 12));
    } else {
      Out += static_cast<char>(0xF0 | (Code >> 18));
      Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    }
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
  }
  Out += static_cast<char>(0x80 | (Code & 0x3F));
}

// Appends the Text of Chars[I] (a surrogate pair takes two units) and
// returns the index of the next character.
std::size_t AppendChar(std::string& Out, std::u16string_view Chars, std::size_t I) {
  const char16_t C = Chars[I];
  if (C <= 0xFF) {
    Out += static_cast<char>(C);
    return I + 1;
  }
  const bool High = C >= 0xD800 && C <= 0xDBFF;
  if (High && I + 1 < Chars.size() && Chars[I + 1] >= 0xDC00 && Chars[I + 1] <= 0xDFFF) {
    const char32_t Code = 0x10000 + ((char32_t(C) - 0xD800) << 10) + (Chars[I + 1] - 0xDC00);
    AppendUtf8(Out, Code);
    return I + 2;
  }
  // A lone surrogate has no character: keep a replacement mark.
  AppendUtf8(Out, (C >= 0xD800 && C <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(C));
  return I + 1;
}

} // namespace

std::u16string TextToChars(std::string_view Text) {
  std::u16string Chars;
  Chars.reserve(Text.size());
  for (char B : Text) {
    Chars += static_cast<char16_t>(static_cast<unsigned char>(B));
  }
  return Chars;
}

std::string CharsToText(std::u16string_view Chars) {
  std::string Text;
  Text.reserve(Chars.size());
  for (std::size_t I = 0; I < Chars.size();) {
    I = AppendChar(Text, Chars, I);
  }
  return Text;
}

std::u16string TextToLines(std::string_view Text) {
  std::u16string Chars;
  Chars.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const unsigned char B = static_cast<unsigned char>(Text[I]);
    if (B == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
      Chars += u'\n';
      ++I;
    } else if (B == '\r') {
      Chars += SymbolForCR;
    } else if (B == '\n') {
      Chars += SymbolForLF;
    } else {
      Chars += static_cast<char16_t>(B);
    }
  }
  return Chars;
}

std::string LinesToText(std::u16string_view Chars) {
  std::string Text;
  Text.reserve(Chars.size());
  for (std::size_t I = 0; I < Chars.size();) {
    switch (Chars[I]) {
    case u'\n':
      Text += "\r\n";
      ++I;
      break;
    case SymbolForCR:
      Text += '\r';
      ++I;
      break;
    case SymbolForLF:
      Text += '\n';
      ++I;
      break;
    default:
      I = AppendChar(Text, Chars, I);
    }
  }
  return Text;
}
