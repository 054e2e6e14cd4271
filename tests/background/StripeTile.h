#pragma once
// The main window's background tile, built here from its description alone
// (independently of background/make_tile.py), and a check that a layout
// text carries exactly that file as the background component's picture.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/Types.h"

namespace stripe_tile {

inline constexpr int Size = 100;
inline constexpr std::size_t FileSize = 10070;
inline constexpr std::size_t PixelsOffset = 70;

// Palette index of each row, seen from the top: light, mid, mid, mid, dark.
inline int RowIndex(int Row) {
  constexpr int Pattern[] = {2, 0, 0, 0, 1};
  return Pattern[Row % 5];
}

inline TColor PaletteColor(int Index) {
  constexpr TColor Palette[] = {RGB(0, 6, 123), RGB(0, 3, 64), RGB(13, 20, 160), RGB(0, 0, 0)};
  return Palette[Index];
}

// The colour of a row of the tile, counted from the top.
inline TColor RowColor(int Row) {
  return PaletteColor(RowIndex(Row));
}

// The complete BMP file.
inline std::vector<std::uint8_t> Bmp() {
  std::vector<std::uint8_t> File;
  const auto Put = [&File](std::uint32_t Value, int Bytes) {
    for (int I = 0; I < Bytes; ++I)
      File.push_back(std::uint8_t(Value >> (8 * I)));
  };
  File.push_back('B');
  File.push_back('M');
  Put(FileSize, 4);
  Put(0, 4);            // reserved
  Put(PixelsOffset, 4); // pixels after both headers and the palette
  Put(40, 4);           // information header size
  Put(Size, 4);
  Put(Size, 4); // positive height: rows stored bottom-up
  Put(1, 2);    // planes
  Put(8, 2);    // bits per pixel
  Put(0, 4);    // uncompressed
  Put(Size * Size, 4);
  Put(2880, 4); // pixels per metre, both ways
  Put(2880, 4);
  Put(4, 4); // colours used
  Put(0, 4); // colours important: all
  for (int Index = 0; Index < 4; ++Index) {
    const TColor Color = PaletteColor(Index);
    File.insert(File.end(), {GetBValue(Color), GetGValue(Color), GetRValue(Color), 0});
  }
  for (int Row = Size - 1; Row >= 0; --Row)
    File.insert(File.end(), Size, std::uint8_t(RowIndex(Row)));
  return File;
}

// The picture data a layout stores: "TBitmap" length-prefixed, the file's
// size as 32 bits little-endian, then the file.
inline std::vector<std::uint8_t> PictureData() {
  const std::string Name = "TBitmap";
  std::vector<std::uint8_t> Data;
  Data.push_back(std::uint8_t(Name.size()));
  for (const char C : Name)
    Data.push_back(std::uint8_t(C));
  for (int I = 0; I < 4; ++I)
    Data.push_back(std::uint8_t(FileSize >> (8 * I)));
  for (const std::uint8_t Byte : Bmp())
    Data.push_back(Byte);
  return Data;
}

// Passes when LayoutText sets "BkPicture.Data" exactly once, to exactly the
// tile's picture data.
inline ::testing::AssertionResult LayoutCarriesTile(std::string_view LayoutText) {
  constexpr std::string_view Property = "BkPicture.Data";
  const std::size_t At = LayoutText.find(Property);
  if (At == std::string_view::npos)
    return ::testing::AssertionFailure() << "the layout sets no " << Property;
  if (LayoutText.find(Property, At + 1) != std::string_view::npos)
    return ::testing::AssertionFailure() << "the layout sets " << Property << " more than once";
  std::size_t Pos = LayoutText.find_first_not_of(" \t", At + Property.size());
  if (Pos == std::string_view::npos || LayoutText[Pos] != '=')
    return ::testing::AssertionFailure() << "no '=' after " << Property;
  Pos = LayoutText.find_first_not_of(" \t", Pos + 1);
  if (Pos == std::string_view::npos || LayoutText[Pos] != '{')
    return ::testing::AssertionFailure() << Property << " is not binary data";
  std::vector<std::uint8_t> Bytes;
  int High = -1;
  for (++Pos; Pos < LayoutText.size() && LayoutText[Pos] != '}'; ++Pos) {
    const char C = LayoutText[Pos];
    if (C == ' ' || C == '\t' || C == '\r' || C == '\n')
      continue;
    const std::size_t Digit = std::string_view("0123456789ABCDEF").find(C);
    if (Digit == std::string_view::npos)
      return ::testing::AssertionFailure() << "not an upper-case hex digit: '" << C << "'";
    if (High < 0) {
      High = int(Digit);
    } else {
      Bytes.push_back(std::uint8_t(High * 16 + int(Digit)));
      High = -1;
    }
  }
  if (Pos == LayoutText.size())
    return ::testing::AssertionFailure() << Property << " has no closing '}'";
  if (High >= 0)
    return ::testing::AssertionFailure() << Property << " has an odd number of digits";
  const std::vector<std::uint8_t> Expected = PictureData();
  if (Bytes.size() != Expected.size())
    return ::testing::AssertionFailure()
           << Property << " holds " << Bytes.size() << " bytes, not " << Expected.size();
  for (std::size_t I = 0; I < Bytes.size(); ++I)
    if (Bytes[I] != Expected[I])
      return ::testing::AssertionFailure() << Property << " differs at byte " << I << ": "
                                           << int(Bytes[I]) << " instead of " << int(Expected[I]);
  return ::testing::AssertionSuccess();
}

} // namespace stripe_tile
