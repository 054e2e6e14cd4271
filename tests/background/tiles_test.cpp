// Tiling a picture or an image-list frame, which background wins, and the
// sizes that leave nothing to tile.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"
#include "tests/support/OtherGraphic.h"
#include "toolkit/ExtCtrls.h"

namespace {

std::vector<std::pair<int, int>> Positions(const RecordingCanvas& Painted) {
  std::vector<std::pair<int, int>> Result;
  for (const auto& Draw : Painted.Draws)
    Result.emplace_back(Draw.X, Draw.Y);
  return Result;
}

TEST_F(BackgroundTest, PictureIsTiledRowByRowFromTheTopLeft) {
  ASSERT_TRUE(SetClientSize(250, 150));
  Place()->SetBkPicture(SolidPicture(100, 100, clNavy).get());

  const RecordingCanvas& Painted = Paint();

  const std::vector<std::pair<int, int>> Expected = {{0, 0},   {100, 0},   {200, 0},
                                                     {0, 100}, {100, 100}, {200, 100}};
  EXPECT_EQ(Positions(Painted), Expected);
  for (const auto& Draw : Painted.Draws) {
    EXPECT_EQ(Draw.Width, 100);
    EXPECT_EQ(Draw.Height, 100);
  }
  EXPECT_TRUE(Painted.Fills.empty());
}

enum class Shown { Frames, Picture, Gradient };

struct PrecedenceCase {
  std::string Name;
  bool WithList;
  bool ListHasImages;
  bool WithPicture;
  bool PictureEmptiedAgain;
  Shown Expected;
};

void PrintTo(const PrecedenceCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class PrecedenceTest : public BackgroundTest,
                       public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(PrecedenceTest, ImageListBeforePictureBeforeGradient) {
  const PrecedenceCase& Case = GetParam();
  ASSERT_TRUE(SetClientSize(250, 150));
  TdxfBackGround* Background = Place();
  if (Case.WithList)
    Background->BkAnimate()->SetImageList(Case.ListHasImages ? ImageListOf({clRed, clLime})
                                                             : ImageListOf({}));
  if (Case.WithPicture)
    Background->SetBkPicture(SolidPicture(100, 100, clNavy).get());
  if (Case.PictureEmptiedAgain)
    Background->SetBkPicture(nullptr);

  const RecordingCanvas& Painted = Paint();

  switch (Case.Expected) {
  case Shown::Frames:
    // 25 columns and 15 rows of the list's first frame.
    ASSERT_EQ(Painted.Draws.size(), 375u);
    EXPECT_EQ(Painted.Draws.front().Width, 10);
    EXPECT_EQ(Painted.Draws.front().Corner, clRed);
    EXPECT_EQ(Painted.Draws.back().X, 240);
    EXPECT_EQ(Painted.Draws.back().Y, 140);
    EXPECT_TRUE(Painted.Fills.empty());
    break;
  case Shown::Picture:
    ASSERT_EQ(Painted.Draws.size(), 6u);
    EXPECT_EQ(Painted.Draws.front().Corner, clNavy);
    EXPECT_TRUE(Painted.Fills.empty());
    break;
  case Shown::Gradient:
    EXPECT_TRUE(Painted.Draws.empty());
    EXPECT_EQ(Painted.Fills.size(), 150u);
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, PrecedenceTest,
    ::testing::Values(PrecedenceCase{"ListAndPicture", true, true, true, false, Shown::Frames},
                      PrecedenceCase{"ListAlone", true, true, false, false, Shown::Frames},
                      PrecedenceCase{"EmptyListAndPicture", true, false, true, false,
                                     Shown::Picture},
                      PrecedenceCase{"EmptiedPicture", false, false, true, true, Shown::Gradient},
                      PrecedenceCase{"Nothing", false, false, false, false, Shown::Gradient}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& Info) { return Info.param.Name; });

// A tile without width or height is passed over for the next background.
TEST_F(BackgroundTest, PictureThatIsNoBitmapGivesWayToTheGradient) {
  ASSERT_TRUE(SetClientSize(250, 150));
  TdxfBackGround* Background = Place();
  Background->BkPicture()->SetGraphic(std::make_unique<TOtherGraphic>());

  const RecordingCanvas& Painted = Paint();

  EXPECT_TRUE(Painted.Draws.empty());
  EXPECT_EQ(Painted.Fills.size(), 150u);
}

TEST_F(BackgroundTest, FrameTheListLacksBeforeAnyPaintGivesWayToThePicture) {
  ASSERT_TRUE(SetClientSize(250, 150));
  TdxfBackGround* Background = Place();
  Background->SetBkPicture(SolidPicture(100, 100, clNavy).get());
  Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
  Background->AnimateTimer(nullptr);
  Background->AnimateTimer(nullptr);
  // Frame 2 asked of a one-image list while the frame bitmap is still empty.
  Background->BkAnimate()->SetImageList(ImageListOf({clWhite}));

  const RecordingCanvas& Painted = Paint();

  ASSERT_EQ(Painted.Draws.size(), 6u);
  EXPECT_EQ(Painted.Draws.front().Corner, clNavy);
}

} // namespace
