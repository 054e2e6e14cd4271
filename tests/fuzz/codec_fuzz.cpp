// The codec against a plain reference written from its rules, plus the
// properties every input must keep: decoding an encoding gives the source
// back, an encoding is one to three bytes a byte, a decoding never longer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/urlcodec.h"

namespace {

int HexDigit(unsigned char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  return -1;
}

std::string ReferenceEncode(std::string_view Source, bool SpaceAsPlus) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string Out;
  for (const char Ch : Source) {
    const auto C = static_cast<unsigned char>(Ch);
    if ((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z')) {
      Out += Ch;
    } else if (C == ' ' && SpaceAsPlus) {
      Out += '+';
    } else {
      Out += '%';
      Out += Digits[C >> 4];
      Out += Digits[C & 15];
    }
  }
  return Out;
}

// Upper-case, drop one final "H", then every character must be a digit; the
// value wraps at 64 bits.
std::int64_t ReferenceHex(std::string_view Text) {
  std::string Upper(Text);
  for (char& C : Upper)
    if (C >= 'a' && C <= 'z')
      C = static_cast<char>(C - 'a' + 'A');
  if (!Upper.empty() && Upper.back() == 'H')
    Upper.pop_back();
  std::uint64_t Value = 0;
  for (const char C : Upper) {
    const int Digit = HexDigit(static_cast<unsigned char>(C));
    if (Digit < 0)
      return 0;
    Value = Value * 16 + static_cast<unsigned>(Digit);
  }
  return static_cast<std::int64_t>(Value);
}

std::string ReferenceDecode(std::string_view Source) {
  std::string Out;
  for (std::size_t P = 0; P < Source.size();) {
    if (Source[P] == '%') {
      const char Escape[2] = {P + 1 < Source.size() ? Source[P + 1] : '\0',
                              P + 2 < Source.size() ? Source[P + 2] : '\0'};
      Out += static_cast<char>(ReferenceHex(std::string_view(Escape, 2)) & 0xFF);
      P += 3;
    } else {
      Out += Source[P] == '+' ? ' ' : Source[P];
      ++P;
    }
  }
  return Out;
}

void Check(bool Holds) {
  if (!Holds)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Source(reinterpret_cast<const char*>(Data), Size);
  for (const bool SpaceAsPlus : {true, false}) {
    const std::string Encoded = URLEncode(Source, SpaceAsPlus);
    Check(Encoded == ReferenceEncode(Source, SpaceAsPlus));
    Check(Encoded.size() >= Size && Encoded.size() <= 3 * Size);
    Check(URLDecode(Encoded) == Source);
  }
  const std::string Decoded = URLDecode(Source);
  Check(Decoded == ReferenceDecode(Source));
  Check(Decoded.size() <= Size);
  // The same text decoded in pieces, cut where the input's own bytes say
  // (one to eight bytes long, with an empty piece now and then).
  std::string Pieces(URLDecodeRoom(Size), '\0');
  TURLDecoder Decoder(Pieces.data());
  for (std::size_t From = 0; From < Size;) {
    const std::size_t Length = std::min<std::size_t>(Size - From, 1 + Data[From] % 8);
    if (Data[From] % 5 == 0) {
      Decoder.Add({});
    }
    Decoder.Add(Source.substr(From, Length));
    From += Length;
  }
  Pieces.resize(Decoder.Finish());
  Check(Pieces == Decoded);
  Check(HexToInt64(Source) == ReferenceHex(Source));
  return 0;
}
