// The texts fit their controls as laid out, with the fonts that stand in
// for the layouts' Windows fonts: no ascender or descender is cut off. The
// windows' own pictures are searched for the yellow ink of the text.
#include <algorithm>
#include <string>

#include "tests/ui/WindowsFixture.h"

namespace {

using TextFitTest = WindowsTest;

// Yellow text on the blue, navy or black ground of these windows, edges
// smoothed into the ground included.
bool IsInk(TColor Color) {
  const int R = GetRValue(Color), G = GetGValue(Color), B = GetBValue(Color);
  return R > 96 && G > 96 && B < std::min(R, G) - 32;
}

struct TInk {
  int Count = 0;
  int Top = 1 << 20, Bottom = -1, Left = 1 << 20, Right = -1;
};

TInk InkIn(const TBitmap& Shot, const TControl& Control) {
  TInk Ink;
  for (int Y = Control.Top(); Y < Control.Top() + Control.Height(); ++Y) {
    for (int X = Control.Left(); X < Control.Left() + Control.Width(); ++X) {
      if (IsInk(Shot.PixelColor(X, Y))) {
        ++Ink.Count;
        Ink.Top = std::min(Ink.Top, Y);
        Ink.Bottom = std::max(Ink.Bottom, Y);
        Ink.Left = std::min(Ink.Left, X);
        Ink.Right = std::max(Ink.Right, X);
      }
    }
  }
  return Ink;
}

// A text cut off by a text area's edge has ink in the area's outermost row
// or column there; an uncut one keeps a clear one. The area lies within the
// window.
void ExpectFitsArea(const TBitmap& Shot, const TControl& Area) {
  SCOPED_TRACE(Area.Name());
  ASSERT_LE(Area.Left() + Area.Width(), Shot.Width());
  ASSERT_LE(Area.Top() + Area.Height(), Shot.Height());
  const TInk Ink = InkIn(Shot, Area);
  ASSERT_GT(Ink.Count, 50) << "no text found";
  EXPECT_GT(Ink.Top, Area.Top());
  EXPECT_LT(Ink.Bottom, Area.Top() + Area.Height() - 1);
  EXPECT_GT(Ink.Left, Area.Left());
  EXPECT_LT(Ink.Right, Area.Left() + Area.Width() - 1);
}

// A label sizes itself to its text, descenders included: it must still
// fit in the window and above the control laid out below it.
void ExpectFitsLabel(const TBitmap& Shot, const TLabel& Label, const TControl& Below) {
  SCOPED_TRACE(Label.Name());
  EXPECT_LE(Label.Left() + Label.Width(), Shot.Width());
  EXPECT_LE(Label.Top() + Label.Height(), Below.Top());
  const TInk Ink = InkIn(Shot, Label);
  ASSERT_GT(Ink.Count, 50) << "no text found";
  // The descenders reach below the capitals' foot by a fifth of the line.
  EXPECT_GE(Ink.Bottom - Ink.Top + 1, Label.Height() * 3 / 4);
}

TEST_F(TextFitTest, StatusLineFitsWithItsDescenders) {
  Click(*Form1->Panel1);
  ASSERT_EQ(Form1->Label1->Caption(), StatusText);
  ExpectFitsLabel(Drive().GrabPixels(*Form1), *Form1->Label1, *Form1->Panel1);
}

TEST_F(TextFitTest, AboutWindowTextsFitWithTheirDescenders) {
  Click(*Form1->Panel5);
  ASSERT_TRUE(Drive().PumpUntil([] { return Drive().IsShown(*Form2); }));
  const TBitmap Shot = Drive().GrabPixels(*Form2);
  // The last line, "Thank you for using Velloran!", on the bottom edge.
  ExpectFitsArea(Shot, *Form2->Memo4);
  ExpectFitsArea(Shot, *Form2->Memo3);
  ExpectFitsArea(Shot, *Form2->Memo2);
  ExpectFitsLabel(Shot, *Form2->Label2, *Form2->Label1);
  ExpectFitsLabel(Shot, *Form2->Label1, *Form2->Memo4);
}

} // namespace
