#pragma once
// The images of an ICO file, read without the platform's image readers:
// the program's icon is a few small bitmaps, which a general reader would
// first have to be loaded for.

#include <cstdint>
#include <span>
#include <vector>

struct TIcoImage {
  int Width = 0;
  int Height = 0;
  // 0xAARRGGBB, not premultiplied, rows from the top.
  std::vector<std::uint32_t> Argb;
};

// Every image of the file, in its order. Empty when the file is damaged or
// holds an image other than an uncompressed bitmap (a PNG one), which is
// left to a general reader.
std::vector<TIcoImage> ReadIcoImages(std::span<const std::uint8_t> Ico);
