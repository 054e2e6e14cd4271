#pragma once
// Writes small BMP files byte by byte, so that reader tests build their
// input from a plain description instead of stored sample files.

#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpImage {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 24;
  // 0x00RRGGBB entries, written as blue, green, red, 0.
  std::vector<std::uint32_t> Palette;
  // Written as biClrUsed; 0 stands for a full palette.
  std::uint32_t ColorsUsed = 0;
  std::uint32_t Compression = 0;
  // 40, 108 or 124; bitfield masks go after a 40-byte header, inside a larger one.
  std::uint32_t HeaderSize = 40;
  std::uint32_t AlphaMask = 0;
  // Row by row from the top: palette indexes up to 8 bits, else 0xAARRGGBB.
  std::vector<std::uint32_t> Values;
};

inline void PutU16(std::vector<std::uint8_t>& Out, std::size_t At, std::uint32_t Value) {
  Out[At] = std::uint8_t(Value);
  Out[At + 1] = std::uint8_t(Value >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& Out, std::size_t At, std::uint32_t Value) {
  PutU16(Out, At, Value);
  PutU16(Out, At + 2, Value >> 16);
}

inline std::vector<std::uint8_t> WriteBmp(const BmpImage& Image) {
  const bool Masks = Image.Compression == 3;
  const std::size_t MasksAfterHeader = Masks && Image.HeaderSize == 40 ? 12 : 0;
  const std::size_t OffBits = 14 + Image.HeaderSize + MasksAfterHeader + 4 * Image.Palette.size();
  const std::size_t Stride = (std::size_t(Image.Width) * Image.BitCount + 31) / 32 * 4;
  std::vector<std::uint8_t> Out(OffBits + Stride * Image.Height);

  Out[0] = 'B';
  Out[1] = 'M';
  PutU32(Out, 2, std::uint32_t(Out.size()));
  PutU32(Out, 10, std::uint32_t(OffBits));
  PutU32(Out, 14, Image.HeaderSize);
  PutU32(Out, 18, std::uint32_t(Image.Width));
  PutU32(Out, 22, std::uint32_t(Image.TopDown ? -Image.Height : Image.Height));
  PutU16(Out, 26, 1);
  PutU16(Out, 28, std::uint32_t(Image.BitCount));
  PutU32(Out, 30, Image.Compression);
  PutU32(Out, 34, std::uint32_t(Stride * Image.Height));
  PutU32(Out, 38, 2880); // pixels per metre
  PutU32(Out, 42, 2880);
  PutU32(Out, 46, Image.ColorsUsed);
  if (Masks) {
    PutU32(Out, 54, 0x00FF0000);
    PutU32(Out, 58, 0x0000FF00);
    PutU32(Out, 62, 0x000000FF);
    if (Image.HeaderSize > 40)
      PutU32(Out, 66, Image.AlphaMask);
  }
  for (std::size_t I = 0; I < Image.Palette.size(); ++I) {
    const std::size_t At = 14 + Image.HeaderSize + 4 * I;
    Out[At] = std::uint8_t(Image.Palette[I]);
    Out[At + 1] = std::uint8_t(Image.Palette[I] >> 8);
    Out[At + 2] = std::uint8_t(Image.Palette[I] >> 16);
  }

  for (int Y = 0; Y < Image.Height; ++Y) {
    const int FileRow = Image.TopDown ? Y : Image.Height - 1 - Y;
    std::uint8_t* Row = Out.data() + OffBits + Stride * FileRow;
    for (int X = 0; X < Image.Width; ++X) {
      const std::uint32_t Value = Image.Values[std::size_t(Y) * Image.Width + X];
      if (Image.BitCount <= 8) {
        const int Bit = X * Image.BitCount; // leftmost pixel in the high bits
        Row[Bit / 8] |= std::uint8_t(Value << (8 - Image.BitCount - Bit % 8));
      } else {
        std::uint8_t* P = Row + X * (Image.BitCount / 8);
        P[0] = std::uint8_t(Value);
        P[1] = std::uint8_t(Value >> 8);
        P[2] = std::uint8_t(Value >> 16);
        if (Image.BitCount == 32)
          P[3] = std::uint8_t(Value >> 24);
      }
    }
  }
  return Out;
}

// The tile of the main window's background: 100 x 100, 8 bits, four colours,
// rows light, mid, mid, mid, dark from the top, five times twenty.
inline BmpImage StripeTile() {
  BmpImage Image;
  Image.Width = 100;
  Image.Height = 100;
  Image.BitCount = 8;
  Image.ColorsUsed = 4;
  Image.Palette = {0x00067B, 0x000340, 0x0D14A0, 0x000000};
  const std::uint32_t Pattern[] = {2, 0, 0, 0, 1};
  for (int Y = 0; Y < 100; ++Y)
    Image.Values.insert(Image.Values.end(), 100, Pattern[Y % 5]);
  return Image;
}
