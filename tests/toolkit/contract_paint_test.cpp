// What a form's paint puts on the screen, and when the form repaints and
// reports a resize.

#include "tests/toolkit/ContractFixture.h"

namespace {

class PaintContractTest : public ContractFixture {
protected:
  void SetUp() override {
    ContractFixture::SetUp();
    Form = &NewForm();
  }
  // Shows the form and grabs its client area once the paints are in.
  TBitmap Shown() {
    EXPECT_TRUE(Drive().ShowActive(*Form));
    return Drive().GrabPixels(*Form);
  }
  TForm* Form = nullptr;
};

// FillRect fills from Left up to but not including Right, and from Top up to but not including
// Bottom. So Rect(10, 20, 30, 25) paints x 10 to 29 and y 20 to 24, which makes (29, 24) yellow
// while (30, 24) and (29, 25) stay clNavy, the colour the tests expect wherever nothing is
// painted.
TEST_F(PaintContractTest, CanvasFillsLeaveOutTheRightAndBottomEdges) {
  Form->OnPaint = [this](TObject*) {
    Form->Canvas()->Brush()->SetColor(clYellow);
    Form->Canvas()->FillRect(Rect(10, 20, 30, 25));
    Form->Canvas()->Brush()->SetColor(clBtnShadow);
    // A one-by-one rectangle paints only the pixel (40, 40).
    Form->Canvas()->FillRect(Rect(40, 40, 41, 41));
    // Empty and inverted rectangles fill nothing.
    Form->Canvas()->FillRect(Rect(50, 50, 50, 60));
    // Here Left is 70 and Right is 60, so the width is negative and nothing is filled.
    Form->Canvas()->FillRect(Rect(70, 70, 60, 80));
  };
  const TBitmap Image = Shown();
  struct TRow {
    int X, Y;
    TColor Color;
  };
  // Rows (9, 20) and (10, 19) check just outside the left and top edges. Rows (50, 55) and (65,
  // 75) lie inside the spans of the empty and inverted rectangles.
  const TRow Rows[] = {
      {10, 20, clYellow}, {29, 24, clYellow}, {30, 24, clNavy},      {29, 25, clNavy},
      {9, 20, clNavy},    {10, 19, clNavy},   {40, 40, clBtnShadow}, {41, 40, clNavy},
      {40, 41, clNavy},   {50, 55, clNavy},   {65, 75, clNavy},
  };
  for (const TRow& Row : Rows) {
    // ColorToRGB turns system colours such as clBtnShadow into plain RGB, so that they compare
    // with grabbed pixels.
    EXPECT_EQ(Image.PixelColor(Row.X, Row.Y), ColorToRGB(Row.Color)) << Row.X << ", " << Row.Y;
  }
}

TEST_F(PaintContractTest, CanvasDrawsABitmapAtItsOwnSize) {
  TBitmap Bitmap;
  Bitmap.SetSize(3, 2);
  // These raw 32-bit values are checked with Pixel rather than PixelColor, so each value must
  // reach the screen unchanged.
  const std::uint32_t Pixels[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                      {0xFF102030, 0xFFFFFFFF, 0xFF000000}};
  for (int Y = 0; Y < 2; ++Y) {
    for (int X = 0; X < 3; ++X) {
      Bitmap.SetPixel(X, Y, Pixels[Y][X]);
    }
  }
  Form->OnPaint = [this, &Bitmap](TObject*) { Form->Canvas()->Draw(5, 7, Bitmap); };
  const TBitmap Image = Shown();
  for (int Y = 0; Y < 2; ++Y) {
    for (int X = 0; X < 3; ++X) {
      EXPECT_EQ(Image.Pixel(5 + X, 7 + Y), Pixels[Y][X]) << X << ", " << Y;
    }
  }
  // With a width of 3 drawn at x 5, x 8 is the first column past the bitmap. With a height of 2
  // drawn at y 7, y 9 is the first row past it.
  EXPECT_EQ(Image.PixelColor(8, 7), clNavy);
  EXPECT_EQ(Image.PixelColor(5, 9), clNavy);
}

TEST_F(PaintContractTest, RepaintWithoutEraseLeavesWhatOnPaintDoesNotCover) {
  // The first paint covers a square; later ones only a corner of it.
  bool First = true;
  Form->OnPaint = [this, &First](TObject*) {
    Form->Canvas()->Brush()->SetColor(First ? clYellow : clRed);
    Form->Canvas()->FillRect(First ? Rect(0, 0, 100, 100) : Rect(0, 0, 10, 10));
  };
  // This grab ensures the first paint has run before First turns false; otherwise later paints
  // would find no yellow square to leave behind.
  ASSERT_EQ(Shown().PixelColor(50, 50), clYellow);
  First = false;
  struct TRow {
    bool Erase;
    TColor Uncovered;
  };
  for (const TRow& Row : {TRow{false, clYellow}, TRow{true, clNavy}}) {
    SCOPED_TRACE(Row.Erase);
    // With Erase false, the background stays as the first paint left it, so (50, 50) keeps yellow.
    // With Erase true, it is cleared to clNavy before OnPaint redraws only the red corner.
    InvalidateRect(Form->Handle(), nullptr, Row.Erase);
    // The test relies on the grab to deliver the invalidated paint, as Shown does.
    const TBitmap Image = Drive().GrabPixels(*Form);
    EXPECT_EQ(Image.PixelColor(5, 5), clRed);
    EXPECT_EQ(Image.PixelColor(50, 50), Row.Uncovered);
  }
}

TEST_F(PaintContractTest, ResizeIsReportedWithTheNewClientSizeAndHandlersChain) {
  // A handler that calls the one it replaced, as a component placed on the
  // form does.
  std::string Log;
  Form->OnResize = [&Log, this](TObject*) {
    Log += "first:" + std::to_string(Form->ClientWidth()) + "x" +
           std::to_string(Form->ClientHeight()) + " ";
  };
  // Previous copies the handler now installed, and the new lambda captures that copy by value. The
  // first handler therefore still runs after OnResize is replaced.
  TNotifyEvent Previous = Form->OnResize;
  Form->OnResize = [&Log, Previous](TObject* Sender) {
    Previous(Sender);
    Log += "second ";
  };
  ASSERT_TRUE(Drive().ShowActive(*Form));
  // Clearing here drops any resize reported while the form was first shown.
  Log.clear();
  Form->SetBounds(Form->Left(), Form->Top(), 300, 200);
  ASSERT_TRUE(Drive().PumpUntil([&] { return !Log.empty(); }));
  // The extra pumping lets any further resize reports arrive, so a second report would show up in
  // Log and fail the comparison.
  Drive().PumpMessages(20);
  // The client size is the new outer size less the frame. For a 300 by 200 form that is 300 -
  // FrameWidth by 200 - FrameHeight.
  EXPECT_EQ(Log, "first:" + std::to_string(300 - TCustomForm::FrameWidth) + "x" +
                     std::to_string(200 - TCustomForm::FrameHeight) + " second ");
}

} // namespace
