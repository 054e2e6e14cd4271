// What forms, labels and bevels put on the screen, checked on grabbed
// pixels.

#include <QFontMetrics>
#include <QImage>

#include <cmath>
#include <string>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Layout.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtFonts.h"

namespace {

class QtPaintTest : public QtFormFixture {
protected:
  // The client area as a paint that starts with an erase shows it.
  static QImage Grab(TForm& Form) {
    Form.Invalidate();
    return QtClientWidget(Form)->grab().toImage();
  }
};

// FillRect treats Right and Bottom as exclusive, so Rect(10, 20, 30, 25) fills columns 10..29 and
// rows 20..24. The rows below test both corners inside and the first pixel past each edge.
TEST_F(QtPaintTest, CanvasFillsLeaveOutTheRightAndBottomEdges) {
  TForm& Form = NewForm();
  Form.OnPaint = [&Form](TObject*) {
    Form.Canvas()->Brush()->SetColor(clYellow);
    Form.Canvas()->FillRect(Rect(10, 20, 30, 25));
    Form.Canvas()->Brush()->SetColor(clBtnShadow);
    // A one-pixel rectangle: only (40, 40) takes clBtnShadow, while (41, 40) and (40, 41) keep the
    // background.
    Form.Canvas()->FillRect(Rect(40, 40, 41, 41));
    // Empty and inverted rectangles fill nothing.
    Form.Canvas()->FillRect(Rect(50, 50, 50, 60));
    // Left 70 lies beyond Right 60. The pixel (65, 75) between them is expected to keep the
    // background, as is (50, 55) in the zero-width rectangle above.
    Form.Canvas()->FillRect(Rect(70, 70, 60, 80));
  };
  const QImage Image = Grab(Form);
  struct TRow {
    int X, Y;
    TColor Color;
  };
  // Each row names a pixel and the colour expected there. clNavy is the colour the test expects
  // wherever no fill reached.
  const TRow Rows[] = {
      {10, 20, clYellow}, {29, 24, clYellow}, {30, 24, clNavy},      {29, 25, clNavy},
      {9, 20, clNavy},    {10, 19, clNavy},   {40, 40, clBtnShadow}, {41, 40, clNavy},
      {40, 41, clNavy},   {50, 55, clNavy},   {65, 75, clNavy},
  };
  for (const TRow& Row : Rows) {
    // The streamed x and y name the failing row in the test output.
    EXPECT_EQ(Image.pixelColor(Row.X, Row.Y), ToTestColor(Row.Color)) << Row.X << ", " << Row.Y;
  }
}

// Draw at (5, 7) copies the 3 x 2 bitmap unscaled, so Pixels[Y][X] lands at (5 + X, 7 + Y). (8, 7)
// is one column past it and (5, 9) one row below it, both left as background.
TEST_F(QtPaintTest, CanvasDrawsABitmapAtItsOwnSize) {
  TBitmap Bitmap;
  Bitmap.SetSize(3, 2);
  // Indexed [row][column], which is why the loops run Y outside and X inside.
  const std::uint32_t Pixels[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                      {0xFF102030, 0xFFFFFFFF, 0xFF000000}};
  for (int Y = 0; Y < 2; ++Y) {
    for (int X = 0; X < 3; ++X) {
      Bitmap.SetPixel(X, Y, Pixels[Y][X]);
    }
  }
  TForm& Form = NewForm();
  Form.OnPaint = [&Form, &Bitmap](TObject*) { Form.Canvas()->Draw(5, 7, Bitmap); };
  const QImage Image = Grab(Form);
  for (int Y = 0; Y < 2; ++Y) {
    for (int X = 0; X < 3; ++X) {
      // pixel() returns a 32-bit QRgb, compared directly with the value written by SetPixel.
      EXPECT_EQ(Image.pixel(5 + X, 7 + Y), Pixels[Y][X]) << X << ", " << Y;
    }
  }
  EXPECT_EQ(Image.pixelColor(8, 7), ToTestColor(clNavy));
  EXPECT_EQ(Image.pixelColor(5, 9), ToTestColor(clNavy));
}

// With Erase false only OnPaint's 10 x 10 square is drawn over the green target. With Erase true
// the erase paints clNavy first, so (50, 50) differs between the two rows.
TEST_F(QtPaintTest, RepaintWithoutEraseLeavesWhatOnPaintDoesNotCover) {
  TForm& Form = NewForm();
  Form.OnPaint = [&Form](TObject*) {
    Form.Canvas()->Brush()->SetColor(clYellow);
    Form.Canvas()->FillRect(Rect(0, 0, 10, 10));
  };
  struct TRow {
    bool Erase;
    QColor Uncovered;
  };
  for (const TRow& Row : {TRow{false, Qt::green}, TRow{true, ToTestColor(clNavy)}}) {
    SCOPED_TRACE(Row.Erase);
    // Prefilled green so any pixel the widget leaves unpainted shows as green.
    QImage Image(QtClientWidget(Form)->size(), QImage::Format_RGB32);
    Image.fill(Qt::green);
    QtClientWidget(Form)->grab();
    // A null rectangle invalidates the whole client area; Row.Erase is the erase flag being
    // tested.
    InvalidateRect(Form.Handle(), nullptr, Row.Erase);
    // Passing only DrawChildren leaves out QWidget's DrawWindowBackground flag, so Qt fills
    // nothing itself. Any background seen comes from the toolkit's erase.
    QtClientWidget(Form)->render(&Image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(Image.pixelColor(5, 5), ToTestColor(clYellow));
    EXPECT_EQ(Image.pixelColor(50, 50), Row.Uncovered);
  }
}

TEST_F(QtPaintTest, LabelSizesItselfToItsTextAndFillsItsColour) {
  TForm& Form = NewForm(333, 271);
  Form.SetColor(clBlue);
  // The 10 x 10 size is a placeholder; the checks below expect the label to replace it with its
  // text's size while Left stays 68.
  TLabel& Label = Add<TLabel>(Form, 68, 205, 10, 10);
  // Height -11 is paired with the reference font's 11-pixel size below, so the two metrics match.
  Label.Font()->SetHeight(-11);
  Label.Font()->SetStyle({fsBold});
  Label.Font()->SetColor(clYellow);
  // MS Sans Serif, or its stand-in at the stand-in's own size.
  QFont Font("MS Sans Serif");
  // The pixel size is 11 times QtFontSizeScale for the family, rounded. For example, a scale of
  // 1.1 gives lround(12.1) = 12.
  Font.setPixelSize(static_cast<int>(std::lround(11 * QtFontSizeScale(Font.family()))));
  Font.setBold(true);
  const QFontMetrics Metrics(Font);
  // A long caption and then a short one, so the label must shrink as well as grow.
  for (const char* Caption : {"Version 1.00  (December, 2005.)", "Hi"}) {
    SCOPED_TRACE(Caption);
    Label.SetCaption(Caption);
    EXPECT_EQ(Label.Left(), 68);
    EXPECT_EQ(Label.Width(), Metrics.horizontalAdvance(Caption));
    EXPECT_EQ(Label.Height(), Metrics.height());
    // The Qt widget's size must follow the label's own Width and Height.
    EXPECT_EQ(QtWidget(Label)->size(), QSize(Label.Width(), Label.Height()));
    // Opaque in the form's colour, with yellow ink (mostly yellow where a
    // stroke covers part of a pixel) reaching its right end.
    const QImage Image = QtWidget(Label)->grab().toImage();
    EXPECT_EQ(Image.pixelColor(0, 0), ToTestColor(clBlue));
    bool InkAtRight = false;
    for (int Y = 0; Y < Image.height(); ++Y) {
      // Scans only the right quarter: a width of 100 gives columns 75..99. Ink there shows the
      // text is not clipped short of the label's end.
      for (int X = Image.width() * 3 / 4; X < Image.width(); ++X) {
        const QColor Pixel = Image.pixelColor(X, Y);
        // Yellow-ish means red and green above 128 and blue below 128, allowing for antialiased
        // edges.
        InkAtRight = InkAtRight || (Pixel.red() > 128 && Pixel.green() > 128 && Pixel.blue() < 128);
      }
    }
    EXPECT_TRUE(InkAtRight);
  }
}

// A bevel at top 168 with height 10 etches its last two rows, 176 (shadow) and 177 (highlight),
// across x 8..315 (8 + 308 - 1). Rows 175 and 178 and columns 7 and 316 keep the form's clBlue.
TEST_F(QtPaintTest, BevelBottomLineIsEtchedOnItsLastTwoRows) {
  TForm& Form = NewForm(333, 271);
  Form.SetColor(clBlue);
  TBevel& Bevel = Add<TBevel>(Form, 8, 168, 308, 10);
  Bevel.SetShape(bsBottomLine);
  const QImage Image = Grab(Form);
  struct TRow {
    int X, Y;
    TColor Color;
  };
  const TRow Rows[] = {
      {8, 176, clBtnShadow},      {315, 176, clBtnShadow}, {8, 177, clBtnHighlight},
      {315, 177, clBtnHighlight}, {8, 175, clBlue},        {7, 176, clBlue},
      {316, 177, clBlue},         {8, 178, clBlue},
  };
  for (const TRow& Row : Rows) {
    EXPECT_EQ(Image.pixelColor(Row.X, Row.Y), ToTestColor(Row.Color)) << Row.X << ", " << Row.Y;
  }
}

// A label read from a layout takes the size of the caption and font it ends
// with, whatever order the layout sets them in; one whose layout fails
// further down still sizes itself afterwards.
TEST_F(QtPaintTest, LabelFromALayoutSizesItselfToItsFinalTextAndFont) {
  struct TCase {
    const char* Name;
    const char* Body;
    bool Fails;
  };
  // The last two bodies are identical. The third appends "Nonsense = 1" after the label's end, so
  // ReadLayout throws EReadError after Label1 has already been created and bound.
  const TCase Cases[] = {
      {"CaptionFirst",
       "    Caption = 'Free to use'\n    Font.Height = -11\n    Font.Style = [fsBold]\n", false},
      {"FontFirst",
       "    Font.Style = [fsBold]\n    Font.Height = -11\n    Caption = 'Free to use'\n", false},
      {"LayoutFailsLater",
       "    Font.Style = [fsBold]\n    Font.Height = -11\n    Caption = 'Free to use'\n", true},
  };
  QFont Font("MS Sans Serif");
  Font.setPixelSize(static_cast<int>(std::lround(11 * QtFontSizeScale(Font.family()))));
  Font.setBold(true);
  const QFontMetrics Metrics(Font);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TForm& Form = NewForm(333, 271);
    TLabel* Label = nullptr;
    // Width and Height of 3 are deliberately too small, so matching the metrics proves the label
    // sized itself.
    const std::string Layout = std::string("object Form9: TForm\n"
                                           "  object Label1: TLabel\n"
                                           "    Left = 8\n    Top = 8\n    Width = 3\n"
                                           "    Height = 3\n") +
                               Case.Body + "  end\n" + (Case.Fails ? "  Nonsense = 1\n" : "") +
                               "end\n";
    bool Failed = false;
    try {
      ReadLayout(Form, "Test", Layout, TLayoutBindings("TForm").Field("Label1", Label));
    } catch (const EReadError&) {
      Failed = true;
    }
    EXPECT_EQ(Failed, Case.Fails);
    // ASSERT_NE returns from the whole test body, so a missing label also skips the remaining
    // cases.
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->Width(), Metrics.horizontalAdvance("Free to use"));
    EXPECT_EQ(Label->Height(), Metrics.height());
    // After loading, the label still resizes on later caption changes.
    Label->SetCaption("Hi");
    EXPECT_EQ(Label->Width(), Metrics.horizontalAdvance("Hi"));
  }
}

} // namespace
