// The tile picture painted on a real form of the backend, as it shows on
// the screen.
#include <gtest/gtest.h>

#include "tests/background/StripeTile.h"
#include "tests/background/TileLayoutTest.h"
#include "tests/support/BackendDriver.h"

namespace {

TEST_F(TileLayoutTest, RealFormShowsTheStripesTiled) {
  // The main window's client size and settings.
  ASSERT_TRUE(SetClientSize(457, 154));
  ASSERT_NE(Load("    BkColor.BeginColor = clBlue\n"
                 "    BkColor.EndColor = clBlack\n"
                 "    BkColor.FillStyle = fsVert\n"
                 "    BkAnimate.Speed = 700\n"),
            nullptr);
  ASSERT_TRUE(Driver().ShowActive(*Form));

  const TBitmap Shot = Driver().GrabPixels(*Form);
  Form->Hide();

  ASSERT_EQ(Shot.Width(), 457);
  ASSERT_EQ(Shot.Height(), 154);
  for (int Y = 0; Y < Shot.Height(); ++Y) {
    const TColor Expected = stripe_tile::RowColor(Y % stripe_tile::Size);
    for (int X : {0, 99, 100, 250, 456}) {
      ASSERT_EQ(Shot.PixelColor(X, Y), Expected) << X << ", " << Y;
    }
  }
}

} // namespace
