// The gradient: band size, band rectangles and band colours, vertical and
// horizontal, with the exact truncation of each channel.
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"

namespace {

// Band is the height (fsVert) or width (fsHorz) of each filled strip, and Count is the number of
// fills expected for the given client size.
struct GradientCase {
  std::string Name;
  TdxfFillStyle Style;
  int Width;
  int Height;
  TColor Begin;
  TColor End;
  int Band;
  int Count;
  // Colour of the band that starts at each of these positions.
  std::map<int, TColor> Samples;
};

void PrintTo(const GradientCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// Builds a colour with only the blue channel set, for the blue-to-black samples.
constexpr TColor Blue(int Value) {
  return RGB(0, 0, std::uint8_t(Value));
}

class GradientTest : public BackgroundTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientTest, PaintsBandsOfTheExpectedSizeAndColour) {
  const GradientCase& Case = GetParam();
  ASSERT_TRUE(SetClientSize(Case.Width, Case.Height));
  TdxfBackGround* Background = Place();
  // Colours go in as raw values. In TopByte80 only the low bytes of 0x8000000F count, which give
  // red 15, so the band at row 5 of 10 gets 15 * 5 / 10 = 7.5, truncated to 7.
  Background->BkColor()->SetBeginColor(Case.Begin);
  Background->BkColor()->SetEndColor(Case.End);
  Background->BkColor()->SetFillStyle(Case.Style);

  // One paint records every band as a fill and, with no image list or picture, no draws.
  const RecordingCanvas& Painted = Paint();

  ASSERT_EQ(int(Painted.Fills.size()), Case.Count);
  EXPECT_TRUE(Painted.Draws.empty());
  std::map<int, TColor> Seen;
  for (int K = 0; K < Case.Count; ++K) {
    const RecordingCanvas::Fill& Fill = Painted.Fills[K];
    // Band K is expected to span K*Band up to K*Band+Band along the gradient and the whole client
    // across it. The last band may reach past the edge, as with 192 bands of 2 on 383 rows.
    const int Start = K * Case.Band;
    const TRect Expected = Case.Style == fsVert ? Rect(0, Start, Case.Width, Start + Case.Band)
                                                : Rect(Start, 0, Start + Case.Band, Case.Height);
    EXPECT_EQ(Fill.Rect, Expected) << "band " << K;
    // The pen matches the brush for every band.
    EXPECT_EQ(Fill.PenColor, Fill.Color) << "band " << K;
    // Only band starts named in Samples are kept, so comparing the maps also fails when a sample
    // position is not the start of any band.
    if (Case.Samples.contains(Start))
      Seen[Start] = Fill.Color;
  }
  EXPECT_EQ(Seen, Case.Samples);
  // The brush and the pen keep the last band's colour.
  EXPECT_EQ(Form->Canvas()->Brush()->Color(), Painted.Fills.back().Color);
  EXPECT_EQ(Form->Canvas()->Pen()->Color(), Painted.Fills.back().Color);
}

// Every case fits band = extent / 128, at least 1, and count = extent / band rounded up: 383 rows
// give band 2 and 192 bands. Each channel of the band starting at Start fits Begin + (End - Begin)
// * Start / extent, truncated. On 383 rows, the band at 380 gets 255 - 253.003 = 1.997, so blue 1,
// and the band at 382 gets 0.
INSTANTIATE_TEST_SUITE_P(
    Gradient, GradientTest,
    ::testing::Values(
        // One band a row; the bottom band is not black.
        GradientCase{
            "BlueToBlack100",
            fsVert,
            250,
            100,
            clBlue,
            clBlack,
            1,
            100,
            {{0, Blue(255)}, {1, Blue(252)}, {2, Blue(249)}, {50, Blue(127)}, {99, Blue(2)}}},
        GradientCase{
            "Height300",
            fsVert,
            250,
            300,
            clBlue,
            clBlack,
            2,
            150,
            {{0, Blue(255)}, {2, Blue(253)}, {4, Blue(251)}, {150, Blue(127)}, {298, Blue(1)}}},
        GradientCase{"Height255",
                     fsVert,
                     250,
                     255,
                     clBlue,
                     clBlack,
                     1,
                     255,
                     {{0, Blue(255)}, {254, Blue(1)}}},
        GradientCase{"Height256",
                     fsVert,
                     250,
                     256,
                     clBlue,
                     clBlack,
                     2,
                     128,
                     {{0, Blue(255)}, {254, Blue(1)}}},
        GradientCase{"Height384",
                     fsVert,
                     250,
                     384,
                     clBlue,
                     clBlack,
                     3,
                     128,
                     {{0, Blue(255)}, {381, Blue(1)}}},
        // The last band starts at 382 and reaches past the client area.
        GradientCase{"Height383",
                     fsVert,
                     250,
                     383,
                     clBlue,
                     clBlack,
                     2,
                     192,
                     {{0, Blue(255)}, {380, Blue(1)}, {382, Blue(0)}}},
        GradientCase{"Height1", fsVert, 250, 1, clBlue, clBlack, 1, 1, {{0, Blue(255)}}},
        GradientCase{
            "Height2", fsVert, 250, 2, clBlue, clBlack, 1, 2, {{0, Blue(255)}, {1, Blue(127)}}},
        GradientCase{"Horizontal457",
                     fsHorz,
                     457,
                     154,
                     clBlue,
                     clBlack,
                     3,
                     153,
                     {{0, Blue(255)}, {456, Blue(0)}}},
        // 2.55 and 5.1 are truncated.
        GradientCase{"BlackToBlue",
                     fsVert,
                     250,
                     100,
                     clBlack,
                     clBlue,
                     1,
                     100,
                     {{1, Blue(2)}, {2, Blue(5)}, {99, Blue(252)}}},
        GradientCase{"RedToGreen",
                     fsVert,
                     250,
                     10,
                     RGB(255, 0, 0),
                     RGB(0, 255, 0),
                     1,
                     10,
                     {{0, RGB(255, 0, 0)},
                      {1, RGB(229, 25, 0)},
                      {5, RGB(127, 127, 0)},
                      {9, RGB(25, 229, 0)}}},
        // A top byte marking a system colour is ignored, not resolved.
        GradientCase{"TopByte80",
                     fsVert,
                     250,
                     10,
                     0x8000000F,
                     clBlack,
                     1,
                     10,
                     {{0, RGB(15, 0, 0)}, {5, RGB(7, 0, 0)}}},
        GradientCase{"SystemColours",
                     fsVert,
                     250,
                     10,
                     clBtnFace,
                     0x8000000F,
                     1,
                     10,
                     {{0, RGB(15, 0, 0)}, {9, RGB(15, 0, 0)}}}),
    [](const ::testing::TestParamInfo<GradientCase>& Info) { return Info.param.Name; });

} // namespace
