// Image lists: images are held at the list's size and copied out drawn on
// the background colour.
#include <gtest/gtest.h>

#include "toolkit/ImageList.h"
#include "toolkit/SysUtils.h"

namespace {

// A bitmap whose every pixel is Argb.
TBitmap Solid(int Width, int Height, std::uint32_t Argb) {
  TBitmap Bitmap;
  Bitmap.SetSize(Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Bitmap.SetPixel(X, Y, Argb);
  return Bitmap;
}

// Three columns: transparent red, half-transparent white, opaque green.
TBitmap ThreeAlphas() {
  // The three pixels have alpha 0, 0x80 (128) and 0xFF, so one row covers the transparent, blended
  // and opaque cases.
  TBitmap Bitmap;
  Bitmap.SetSize(3, 1);
  Bitmap.SetPixel(0, 0, 0x00FF0000);
  Bitmap.SetPixel(1, 0, 0x80FFFFFF);
  Bitmap.SetPixel(2, 0, 0xFF00FF00);
  return Bitmap;
}

TEST(ImageList, StartsEmptyAtSixteenBySixteen) {
  TImageList List(nullptr);
  EXPECT_EQ(List.Width(), 16);
  EXPECT_EQ(List.Height(), 16);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.BkColor(), clNone);
}

TEST(ImageList, GetBitmapDrawsOnTheBackgroundColour) {
  TImageList List(nullptr);
  List.SetSize(3, 1);
  List.SetBkColor(clBlack);
  // Add returns the new image's index, and the first image gets 0.
  ASSERT_EQ(List.Add(ThreeAlphas()), 0);

  TBitmap Image;
  List.GetBitmap(0, &Image);
  ASSERT_EQ(Image.Width(), 3);
  ASSERT_EQ(Image.Height(), 1);
  EXPECT_EQ(Image.Pixel(0, 0), 0xFF000000u); // the background shows
  // White at alpha 128 over black gives 255 * 128 / 255 = 128 = 0x80 per channel, with full alpha
  // in the result.
  EXPECT_EQ(Image.Pixel(1, 0), 0xFF808080u); // white at 128/255 over black
  EXPECT_EQ(Image.Pixel(2, 0), 0xFF00FF00u);
}

TEST(ImageList, GetBitmapOnNoBackgroundKeepsTransparency) {
  TImageList List(nullptr);
  List.SetSize(3, 1);
  List.Add(ThreeAlphas());

  // The target starts at 5 by 5 and opaque. With no background colour, GetBitmap must resize it to
  // 3 by 1 and replace its pixels, keeping each pixel's alpha.
  TBitmap Image = Solid(5, 5, 0xFF123456);
  List.GetBitmap(0, &Image);
  ASSERT_EQ(Image.Width(), 3);
  EXPECT_EQ(Image.Pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(Image.Pixel(1, 0), 0x80FFFFFFu);
  EXPECT_EQ(Image.Pixel(2, 0), 0xFF00FF00u);
}

TEST(ImageList, AddCutsAndExtendsToTheListSize) {
  TImageList List(nullptr);
  List.SetSize(4, 4);
  List.SetBkColor(clNavy);
  // Wider than the list but not as high.
  List.Add(Solid(6, 2, 0xFFFFFF00));

  // The 6 by 2 yellow image is cut to 4 columns. Rows 2 and 3, which it does not cover, show the
  // list's navy background.
  TBitmap Image;
  List.GetBitmap(0, &Image);
  ASSERT_EQ(Image.Width(), 4);
  ASSERT_EQ(Image.Height(), 4);
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(Image.PixelColor(X, Y), Y < 2 ? clYellow : clNavy) << X << ", " << Y;
}

TEST(ImageList, IndexNotHeldLeavesTheBitmapAsItWas) {
  TImageList List(nullptr);
  List.SetBkColor(clBlack);
  List.Add(Solid(16, 16, 0xFFFF0000));
  TBitmap Image = Solid(3, 2, 0xFF010203);
  // One transparent pixel makes the comparison catch any change to alpha as well.
  Image.SetPixel(2, 1, 0x00ABCDEF);
  const std::vector<std::uint32_t> Before = Image.Pixels();

  // With one image held, -1, 1 and 100 all lie outside 0..Count-1. The target's size and pixels
  // must stay as they were.
  for (int Index : {-1, 1, 100}) {
    List.GetBitmap(Index, &Image);
    EXPECT_EQ(Image.Width(), 3) << Index;
    EXPECT_EQ(Image.Height(), 2) << Index;
    EXPECT_EQ(Image.Pixels(), Before) << Index;
  }
  // A null target must not be written through.
  List.GetBitmap(0, nullptr);
}

TEST(ImageList, AddGivesIndexesInOrderAndDeleteMovesLaterOnesDown) {
  TImageList List(nullptr);
  List.SetSize(1, 1);
  List.SetBkColor(clBlack);
  int Expected = 0;
  // Indexes follow the order of the adds: 0, 1, 2.
  for (std::uint32_t Argb : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu})
    EXPECT_EQ(List.Add(Solid(1, 1, Argb)), Expected++);
  // Deleting index 1 moves the blue image from index 2 to 1. Index 2 is then past the end, and
  // deleting it throws Exception.
  List.Delete(1);
  ASSERT_EQ(List.Count(), 2);
  TBitmap Image;
  List.GetBitmap(1, &Image);
  EXPECT_EQ(Image.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_THROW(List.Delete(2), Exception);
}

TEST(ImageList, NewSizeDropsImagesOfTheOldOne) {
  TImageList List(nullptr);
  List.Add(Solid(16, 16, 0xFFFF0000));
  // Changing the size empties the list. A 16 by 16 image added afterwards is stored at 8 by 4, and
  // a zero width throws Exception.
  List.SetSize(8, 4);
  EXPECT_EQ(List.Count(), 0);
  List.Add(Solid(16, 16, 0xFFFF0000));
  TBitmap Image;
  List.GetBitmap(0, &Image);
  EXPECT_EQ(Image.Width(), 8);
  EXPECT_EQ(Image.Height(), 4);
  EXPECT_THROW(List.SetSize(0, 4), Exception);
}

} // namespace
