#pragma once
// Graphics that a picture can hold, and bitmaps.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Types.h"

class TGraphic : public TPersistent {
public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // The class name written in picture data ("TBitmap").
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Reads the graphic from its file form; raises EReadError on damaged data.
  virtual void LoadFromBytes(std::span<const std::uint8_t> Data) = 0;
};

// A bitmap holds its pixels itself, as 0xAARRGGBB words row by row from the
// top, so that every backend can draw it and tests can read it.
class TBitmap : public TGraphic {
public:
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool Empty() const override { return FWidth == 0 || FHeight == 0; }
  std::string ClassName() const override { return "TBitmap"; }
  std::unique_ptr<TGraphic> Clone() const override;

  // Reads a BMP file: uncompressed, 1, 4 or 8 bits with a palette, or 24 or
  // 32 bits; bottom-up or top-down rows.
  void LoadFromBytes(std::span<const std::uint8_t> Data) override;
  void LoadFromFile(const std::string& FileName);

  // Resizes to Width x Height; new pixels are opaque black.
  void SetSize(int AWidth, int AHeight);
  // Fills with the opaque colour; clNone fills with transparent pixels.
  void Fill(TColor Color);

  std::uint32_t Pixel(int X, int Y) const { return FPixels[std::size_t(Y) * FWidth + X]; }
  void SetPixel(int X, int Y, std::uint32_t Argb) { FPixels[std::size_t(Y) * FWidth + X] = Argb; }
  // The pixel as a colour (0x00BBGGRR), alpha dropped.
  TColor PixelColor(int X, int Y) const;
  const std::vector<std::uint32_t>& Pixels() const { return FPixels; }

private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
};

// Opaque 0xAARRGGBB word of a colour (system colours resolved).
std::uint32_t ColorToArgb(TColor Color);
