// Canvases hand fills and bitmaps to whatever draws, with colours resolved.
#include <gtest/gtest.h>

#include "tests/support/OtherGraphic.h"
#include "tests/support/RecordingCanvas.h"
#include "toolkit/Canvas.h"

namespace {

TBitmap Sized(int Width, int Height) {
  TBitmap Bitmap;
  Bitmap.SetSize(Width, Height);
  return Bitmap;
}

// Before SetImpl nothing is attached, so this fill and draw must reach no recorder. Only the fill
// made between SetImpl(&Recorder) and SetImpl(nullptr) may be counted.
TEST(Canvas, DrawsOnlyWhileSomethingIsAttached) {
  TCanvas Canvas;
  RecordingCanvas Recorder;
  TBitmap Bitmap = Sized(2, 2);
  Canvas.FillRect(Rect(0, 0, 5, 5));
  Canvas.Draw(0, 0, Bitmap);

  Canvas.SetImpl(&Recorder);
  Canvas.FillRect(Rect(1, 1, 2, 2));
  // Passing nullptr detaches the recorder again. The later fill and draw add nothing, which leaves
  // one fill and no draws.
  Canvas.SetImpl(nullptr);
  Canvas.FillRect(Rect(0, 0, 5, 5));
  Canvas.Draw(0, 0, Bitmap);

  ASSERT_EQ(Recorder.Fills.size(), 1u);
  EXPECT_EQ(Recorder.Fills[0].Rect, Rect(1, 1, 2, 2));
  EXPECT_TRUE(Recorder.Draws.empty());
}

TEST(Canvas, FillRectUsesTheBrushColourResolved) {
  TCanvas Canvas;
  RecordingCanvas Recorder;
  Canvas.SetImpl(&Recorder);
  Canvas.Brush()->SetColor(clNavy);
  // The pen is set to a different colour to show that fills take the brush colour alone.
  Canvas.Pen()->SetColor(clYellow);
  Canvas.FillRect(Rect(0, 10, 250, 12));
  // clBtnFace is a system colour, so the recorder must get its ColorToRGB form with a zero top
  // byte. clNavy passes through unchanged.
  Canvas.Brush()->SetColor(clBtnFace);
  Canvas.FillRect(Rect(3, 4, 5, 6));

  ASSERT_EQ(Recorder.Fills.size(), 2u);
  EXPECT_EQ(Recorder.Fills[0].Rect, Rect(0, 10, 250, 12));
  EXPECT_EQ(Recorder.Fills[0].Color, clNavy);
  EXPECT_EQ(Recorder.Fills[1].Color, ColorToRGB(clBtnFace));
  EXPECT_EQ(Recorder.Fills[1].Color >> 24, 0u);
}

TEST(Canvas, DrawHandsOverNonEmptyBitmapsOnly) {
  TCanvas Canvas;
  RecordingCanvas Recorder;
  Canvas.SetImpl(&Recorder);
  TBitmap Tile = Sized(100, 30);
  TBitmap Empty;
  TBitmap NoHeight = Sized(5, 0);
  TOtherGraphic Other;

  // Of these five draws only the two of Tile may be recorded. The bitmap with no size, the one of
  // zero height and the graphic that is not a TBitmap are passed over. A negative X still draws.
  Canvas.Draw(200, 100, Tile);
  Canvas.Draw(1, 1, Empty);
  Canvas.Draw(1, 1, NoHeight);
  Canvas.Draw(1, 1, Other);
  Canvas.Draw(-7, 0, Tile);

  ASSERT_EQ(Recorder.Draws.size(), 2u);
  EXPECT_EQ(Recorder.Draws[0].X, 200);
  EXPECT_EQ(Recorder.Draws[0].Y, 100);
  EXPECT_EQ(Recorder.Draws[0].Width, 100);
  EXPECT_EQ(Recorder.Draws[0].Height, 30);
  EXPECT_EQ(Recorder.Draws[1].X, -7);
}

} // namespace
