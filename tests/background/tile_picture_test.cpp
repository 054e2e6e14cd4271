// The main window's tile picture: the file that background/make_tile.py
// writes and prints as layout data, loaded through a layout.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"
#include "tests/background/StripeTile.h"
#include "tests/background/TileLayoutTest.h"

namespace {

TEST(TilePicture, ScriptWritesTheDescribedFile) {
  const std::vector<std::uint8_t> Expected = stripe_tile::Bmp();
  ASSERT_EQ(Expected.size(), stripe_tile::FileSize);
  EXPECT_EQ(Bytes(ReadFile(ScriptBmp)), Expected);
  // The copy kept beside the script is the same file.
  EXPECT_EQ(Bytes(ReadFile(BACKGROUND_SOURCE_DIR "/tile.bmp")), Expected);
}

TEST(TilePicture, ScriptPrintsThePictureDataForALayout) {
  std::string Value = ReadFile(ScriptValue);
  EXPECT_TRUE(stripe_tile::LayoutCarriesTile(Value));
  // One digit off is caught.
  const std::size_t Digit = Value.find_last_of("0123456789ABCDEF");
  ASSERT_NE(Digit, std::string::npos);
  Value[Digit] = Value[Digit] == '0' ? '1' : '0';
  EXPECT_FALSE(stripe_tile::LayoutCarriesTile(Value));
}

TEST_F(TileLayoutTest, LayoutWritesIntoTheObjectsTheComponentMade) {
  TdxfBackGround* Loaded = Load("    BkColor.BeginColor = clNavy\n"
                                "    BkColor.EndColor = clYellow\n"
                                "    BkColor.FillStyle = fsHorz\n"
                                "    BkAnimate.Speed = 250\n");
  ASSERT_NE(Loaded, nullptr);
  EXPECT_EQ(Loaded->BkColor()->BeginColor(), clNavy);
  EXPECT_EQ(Loaded->BkColor()->EndColor(), clYellow);
  EXPECT_EQ(Loaded->BkColor()->FillStyle(), fsHorz);
  EXPECT_EQ(Loaded->BkAnimate()->Speed(), 250);
  EXPECT_EQ(Loaded->BkAnimate()->Timer()->Interval(), 751u);
  // Still the component's own objects: the timer ticks its handler.
  EXPECT_TRUE(Loaded->BkAnimate()->Timer()->OnTimer());

  auto* Tile = dynamic_cast<TBitmap*>(Loaded->BkPicture()->Graphic());
  ASSERT_NE(Tile, nullptr);
  ASSERT_EQ(Tile->Width(), stripe_tile::Size);
  ASSERT_EQ(Tile->Height(), stripe_tile::Size);
  for (int Y = 0; Y < stripe_tile::Size; ++Y)
    for (int X : {0, 57, 99})
      ASSERT_EQ(Tile->PixelColor(X, Y), stripe_tile::RowColor(Y)) << X << ", " << Y;
}

} // namespace
