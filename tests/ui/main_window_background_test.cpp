// The main window's background: the striped tile carried in its layout,
// painted behind the controls and repainted when the window grows.
#include "tests/background/StripeTile.h"
#include "tests/ui/WindowsFixture.h"

extern const std::string_view Unit1Layout;

namespace {

using MainWindowBackgroundTest = WindowsTest;

// Checks the stripes in the columns given, over the whole height of Shot.
void ExpectStripes(const TBitmap& Shot, std::initializer_list<int> Columns) {
  for (int Y = 0; Y < Shot.Height(); ++Y) {
    const TColor Expected = stripe_tile::RowColor(Y % stripe_tile::Size);
    for (int X : Columns) {
      ASSERT_EQ(Shot.PixelColor(X, Y), Expected) << X << ", " << Y;
    }
  }
}

TEST_F(MainWindowBackgroundTest, LayoutCarriesExactlyTheStripedTile) {
  EXPECT_TRUE(stripe_tile::LayoutCarriesTile(Unit1Layout));
  ASSERT_NE(Form1->dxfBackGround1, nullptr);
  EXPECT_EQ(Form1->dxfBackGround1->BkColor()->BeginColor(), clBlue);
  EXPECT_EQ(Form1->dxfBackGround1->BkColor()->EndColor(), clBlack);
  EXPECT_EQ(Form1->dxfBackGround1->BkColor()->FillStyle(), fsVert);
  EXPECT_EQ(Form1->dxfBackGround1->BkAnimate()->Speed(), 700);
  EXPECT_EQ(Form1->dxfBackGround1->BkAnimate()->ImageList(), nullptr);
  EXPECT_EQ(Form1->dxfBackGround1->BkAnimate()->Timer()->Interval(), 301u);
}

TEST_F(MainWindowBackgroundTest, StripesShowAroundTheControlsAndFollowAResize) {
  const TBitmap Shot = Drive().GrabPixels(*Form1);
  ASSERT_EQ(Shot.Width(), 457);
  ASSERT_EQ(Shot.Height(), 154);
  // The margins left and right of the controls.
  ExpectStripes(Shot, {0, 4, 452, 456});

  Form1->SetBounds(Form1->Left(), Form1->Top(), 700, 400);
  Drive().PumpMessages(0);
  const TBitmap Grown = Drive().GrabPixels(*Form1);
  ASSERT_EQ(Grown.Width(), 700 - TCustomForm::FrameWidth);
  ASSERT_EQ(Grown.Height(), 400 - TCustomForm::FrameHeight);
  ExpectStripes(Grown, {0, 460, 599, 600, Grown.Width() - 1});
}

} // namespace
