// Button panels driven by real mouse input: the order of press, click and
// release, the focus they never take, and how they look.

#include <functional>
#include <string>

#include <QImage>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// Any button other than left or right is logged as "M".
std::string ButtonName(TMouseButton Button) {
  return Button == mbLeft ? "L" : Button == mbRight ? "R" : "M";
}

// Edit is added before the panel, and the gestures expect Edit to keep the focus after ShowActive.
// Each handler appends a token to Log.
class QtPanelTest : public QtFormFixture {
protected:
  void SetUp() override {
    QtFormFixture::SetUp();
    Form = &NewForm();
    Edit = &Add<TEdit>(*Form, 5, 5, 200, 21);
    Panel = &Add<TPanel>(*Form, 5, 127, 86, 21);
    Panel->SetBorderStyle(bsSingle);
    Panel->SetCursor(crHandPoint);
    // "+double" marks a press whose Shift contains ssDouble, which separates the double-click's
    // second press from the first.
    Panel->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int, int) {
      Log += "down:" + ButtonName(Button) + (Shift.contains(ssDouble) ? "+double " : " ");
    };
    Panel->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
      Log += "up:" + ButtonName(Button) + " ";
    };
    Panel->OnClick = [this](TObject*) { Log += "click "; };
    ShowActive(*Form);
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TPanel* Panel = nullptr;
  // Space-separated tokens in call order, cleared before each gesture.
  std::string Log;
};

// Perform drives real mouse input on the panel; Expected is the exact Log string it must produce.
struct TGesture {
  const char* Name;
  std::function<void(TPanel&)> Perform;
  const char* Expected;
};

TEST_F(QtPanelTest, MouseGesturesRunHandlersInOrder) {
  const QPoint Inside(40, 10);
  const TGesture Gestures[] = {
      {"left click",
       [&](TPanel& P) {
         // The expected order puts "click" before "up:L": OnClick runs before OnMouseUp.
         QtFormFixture::Press(P, Qt::LeftButton, Inside);
         QtFormFixture::Release(P, Qt::LeftButton, Inside);
       },
       "down:L click up:L "},
      // The press captures the mouse: the release outside still comes here.
      {"left release outside",
       [&](TPanel& P) {
         QtFormFixture::Press(P, Qt::LeftButton, Inside);
         // (200, -60) is outside the panel's 86 x 21 area. The up still arrives, but no click is
         // logged.
         QtFormFixture::Release(P, Qt::LeftButton, {200, -60});
       },
       "down:L up:L "},
      {"right click",
       [&](TPanel& P) {
         // Right and middle buttons log down and up only, never a click.
         QtFormFixture::Press(P, Qt::RightButton, Inside);
         QtFormFixture::Release(P, Qt::RightButton, Inside);
       },
       "down:R up:R "},
      {"middle click",
       [&](TPanel& P) {
         QtFormFixture::Press(P, Qt::MiddleButton, Inside);
         QtFormFixture::Release(P, Qt::MiddleButton, Inside);
       },
       "down:M up:M "},
      {"double click",
       [&](TPanel& P) { QTest::mouseDClick(WindowOf(P), Qt::LeftButton, {}, InWindow(P, Inside)); },
       "down:L click up:L down:L+double up:L "},
  };
  // QTest::mouseDClick sends press, release, double-click press, release. That yields a full
  // click, then a second down marked "+double" with no second click.
  for (const TGesture& Gesture : Gestures) {
    SCOPED_TRACE(Gesture.Name);
    Log.clear();
    Gesture.Perform(*Panel);
    EXPECT_EQ(Log, Gesture.Expected);
    // Clicks on a panel leave the focus where it was.
    EXPECT_TRUE(QtWidget(*Edit)->hasFocus());
  }
  // Checked once after all gestures. crHandPoint must map to Qt::PointingHandCursor.
  EXPECT_EQ(QtWidget(*Panel)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(QtWidget(*Panel)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(QtPanelTest, BevelAndBorderFollowTheSettings) {
  struct TRow {
    TBevelCut Cut;
    TColor TopLeft;
    TColor BottomRight;
  };
  const TRow Rows[] = {{bvRaised, clBtnHighlight, clBtnShadow},
                       {bvLowered, clBtnShadow, clBtnHighlight}};
  // An empty caption keeps text from covering the sampled pixels.
  Panel->SetCaption("");
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Cut);
    Panel->SetBevelOuter(Row.Cut);
    // The face colour changes per row, so the face check cannot pass on a colour left from the
    // previous row.
    Panel->SetColor(Row.Cut == bvRaised ? clNavy : clBlue);
    const QImage Image = QtWidget(*Panel)->grab().toImage();
    const int W = Image.width();
    const int H = Image.height();
    // The sunken border: two pixels, its outer ring shadow over highlight.
    EXPECT_EQ(Image.pixelColor(0, 0), ToTestColor(clBtnShadow));
    EXPECT_EQ(Image.pixelColor(W - 1, H - 1), ToTestColor(clBtnHighlight));
    // Then the outer bevel, one pixel wide, and the face.
    EXPECT_EQ(Image.pixelColor(2, 2), ToTestColor(Row.TopLeft));
    EXPECT_EQ(Image.pixelColor(W - 3, H - 3), ToTestColor(Row.BottomRight));
    EXPECT_EQ(Image.pixelColor(3, 3), ToTestColor(Panel->Color()));
    EXPECT_EQ(Image.pixelColor(W - 4, H - 4), ToTestColor(Panel->Color()));
  }
}

} // namespace
