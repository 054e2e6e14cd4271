// Bitmaps in memory: resizing, filling and the colour of a pixel.
#include <gtest/gtest.h>

#include "toolkit/Graphic.h"

namespace {

TEST(Bitmap, SetSizeKeepsTheOverlapAndAddsOpaqueBlack) {
  TBitmap Bitmap;
  Bitmap.SetSize(3, 2);
  // A new bitmap's pixels are opaque black in ARGB, with alpha in the top byte.
  EXPECT_EQ(Bitmap.Pixels(), std::vector<std::uint32_t>(6, 0xFF000000));
  Bitmap.SetPixel(1, 1, 0x11223344);
  Bitmap.SetPixel(2, 0, 0x55667788);

  // From 3 x 2 to 2 x 3 the shared area is x < 2, y < 2: (1, 1) survives, (2, 0) falls outside,
  // and the new row y = 2 is opaque black.
  Bitmap.SetSize(2, 3);
  ASSERT_EQ(Bitmap.Width(), 2);
  ASSERT_EQ(Bitmap.Height(), 3);
  EXPECT_EQ(Bitmap.Pixel(1, 1), 0x11223344u);
  EXPECT_EQ(Bitmap.Pixel(0, 2), 0xFF000000u);
  EXPECT_EQ(Bitmap.Pixel(1, 2), 0xFF000000u);

  // A zero width empties the bitmap even with a non-zero height.
  Bitmap.SetSize(0, 3);
  EXPECT_TRUE(Bitmap.Empty());
  EXPECT_TRUE(Bitmap.Pixels().empty());
}

TEST(Bitmap, FillAndPixelColourRoundTrip) {
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  for (TColor Color : {clNavy, clYellow, RGB(1, 2, 3), clBtnFace}) {
    Bitmap.Fill(Color);
    EXPECT_EQ(Bitmap.Pixel(1, 1), ColorToArgb(Color));
    EXPECT_EQ(Bitmap.PixelColor(1, 1), ColorToRGB(Color)) << std::hex << Color;
  }
  // Red lands in bits 16 to 23 and blue in the low byte, so RGB(1, 2, 3) reads 0xFF010203.
  EXPECT_EQ(ColorToArgb(RGB(1, 2, 3)), 0xFF010203u);
  EXPECT_EQ(ColorToArgb(clNavy), 0xFF000080u);

  // clNone fills with 0, alpha included.
  Bitmap.Fill(clNone);
  EXPECT_EQ(Bitmap.Pixels(), std::vector<std::uint32_t>(4, 0));
}

TEST(Bitmap, CloneIsIndependent) {
  TBitmap Bitmap;
  Bitmap.SetSize(2, 1);
  auto Copy = Bitmap.Clone();
  auto* CopyBitmap = dynamic_cast<TBitmap*>(Copy.get());
  ASSERT_NE(CopyBitmap, nullptr);
  CopyBitmap->SetPixel(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(Bitmap.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(CopyBitmap->Width(), 2);
}

} // namespace
