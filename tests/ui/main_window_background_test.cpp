// The main window's background: the striped tile carried in its layout,
// painted behind the controls and repainted when the window grows.
#include <QImage>

#include "tests/background/StripeTile.h"
#include "tests/ui/WindowsFixture.h"

extern const std::string_view Unit1Layout;

namespace {

using MainWindowBackgroundTest = WindowsTest;

// Checks the stripes in the columns given, over the whole height of Shot.
void ExpectStripes(const QImage& Shot, std::initializer_list<int> Columns) {
  for (int Y = 0; Y < Shot.height(); ++Y) {
    const TColor Expected = stripe_tile::RowColor(Y % stripe_tile::Size);
    for (int X : Columns) {
      const QRgb Pixel = Shot.pixel(X, Y);
      ASSERT_EQ(RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel)), Expected) << X << ", " << Y;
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
  QWidget* Client = QtClientWidget(*Form1);
  const QImage Shot = Client->grab().toImage();
  ASSERT_EQ(Shot.size(), QSize(457, 154));
  // The margins left and right of the controls.
  ExpectStripes(Shot, {0, 4, 452, 456});

  Form1->SetBounds(Form1->Left(), Form1->Top(), 700, 400);
  QApplication::processEvents();
  const QImage Grown = Client->grab().toImage();
  ASSERT_EQ(Grown.size(), QSize(700 - TCustomForm::FrameWidth, 400 - TCustomForm::FrameHeight));
  ExpectStripes(Grown, {0, 460, 599, 600, Grown.width() - 1});
}

} // namespace
