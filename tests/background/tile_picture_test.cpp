// The main window's tile picture: the file that background/make_tile.py
// writes and prints as layout data, loaded through a layout and painted on
// a real form.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"
#include "tests/background/StripeTile.h"
#include "toolkit/Layout.h"
#include "toolkit/qt/QtAccess.h"

namespace {

std::string ReadFile(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& Text) {
  return {Text.begin(), Text.end()};
}

// Written by the script at build time.
const std::string ScriptBmp = BACKGROUND_TILE_BUILD_DIR "/tile.bmp";
const std::string ScriptValue = BACKGROUND_TILE_BUILD_DIR "/tile_value.txt";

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

class TileLayoutTest : public BackgroundTest {
protected:
  // A form layout with the component, its settings given as Settings, and
  // the script's picture data.
  TdxfBackGround* Load(const std::string& Settings) {
    const std::string Layout = "object Form1: TForm1\n"
                               "  object dxfBackGround1: TdxfBackGround\n" +
                               Settings + ReadFile(ScriptValue) + "\n  end\nend\n";
    TdxfBackGround* Loaded = nullptr;
    ReadLayout(*Form, "Unit1", Layout, TLayoutBindings("TForm1").Field("dxfBackGround1", Loaded));
    return Loaded;
  }
};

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

TEST_F(TileLayoutTest, RealFormShowsTheStripesTiled) {
  // The main window's client size and settings.
  ASSERT_TRUE(SetClientSize(457, 154));
  ASSERT_NE(Load("    BkColor.BeginColor = clBlue\n"
                 "    BkColor.EndColor = clBlack\n"
                 "    BkColor.FillStyle = fsVert\n"
                 "    BkAnimate.Speed = 700\n"),
            nullptr);
  QWidget* Client = QtClientWidget(*Form);
  ASSERT_NE(Client, nullptr);

  const QImage Shot = Client->grab().toImage();

  ASSERT_EQ(Shot.width(), 457);
  ASSERT_EQ(Shot.height(), 154);
  for (int Y = 0; Y < Shot.height(); ++Y) {
    const TColor Expected = stripe_tile::RowColor(Y % stripe_tile::Size);
    for (int X : {0, 99, 100, 250, 456}) {
      const QRgb Pixel = Shot.pixel(X, Y);
      ASSERT_EQ(RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel)), Expected) << X << ", " << Y;
    }
  }
}

} // namespace
