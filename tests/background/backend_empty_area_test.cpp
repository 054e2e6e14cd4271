// A client area without width or height, as a real window gets when a
// scroll bar takes it all: nothing visible is drawn, and the form's own
// paint handler still runs.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"
#include "toolkit/ExtCtrls.h"

namespace {

enum class Shown { Frames, Picture, Gradient };

struct EmptyAreaCase {
  std::string Name;
  bool NoWidth; // else no height
  Shown Background;
};

void PrintTo(const EmptyAreaCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class EmptyAreaTest : public BackgroundTest, public ::testing::WithParamInterface<EmptyAreaCase> {
protected:
  // A window narrower (or lower) than a scroll bar, with a control past its
  // edge: the bar that the control brings takes the whole client width
  // (or height).
  ::testing::AssertionResult ShrinkClient(bool NoWidth) {
    auto* Beyond = new TPanel(Form.get());
    Beyond->SetParent(Form.get());
    Beyond->SetBounds(0, 0, NoWidth ? 10 : 400, NoWidth ? 400 : 10);
    Form->SetClientWidth(NoWidth ? 1 : 250);
    Form->SetClientHeight(NoWidth ? 150 : 1);
    const int Zero = NoWidth ? Form->ClientWidth() : Form->ClientHeight();
    const int Other = NoWidth ? Form->ClientHeight() : Form->ClientWidth();
    if (Zero != 0 || Other <= 0)
      return ::testing::AssertionFailure()
             << "client size " << Form->ClientWidth() << " x " << Form->ClientHeight();
    return ::testing::AssertionSuccess();
  }
};

TEST_P(EmptyAreaTest, DrawsNothingVisibleAndStillChains) {
  const EmptyAreaCase& Case = GetParam();
  int OldPaints = 0;
  Form->OnPaint = [&](TObject* Sender) {
    ++OldPaints;
    EXPECT_EQ(Sender, Form.get());
  };
  ASSERT_TRUE(ShrinkClient(Case.NoWidth));
  TdxfBackGround* Background = Place();
  if (Case.Background == Shown::Frames)
    Background->BkAnimate()->SetImageList(ImageListOf({clRed}));
  if (Case.Background == Shown::Picture)
    Background->SetBkPicture(SolidPicture(100, 100, clNavy).get());

  const RecordingCanvas& Painted = Paint();

  EXPECT_TRUE(Painted.Draws.empty());
  for (const auto& Fill : Painted.Fills)
    EXPECT_TRUE(Fill.Rect.Width() <= 0 || Fill.Rect.Height() <= 0);
  EXPECT_EQ(OldPaints, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyArea, EmptyAreaTest,
    ::testing::Values(EmptyAreaCase{"NoWidthFrames", true, Shown::Frames},
                      EmptyAreaCase{"NoHeightFrames", false, Shown::Frames},
                      EmptyAreaCase{"NoWidthPicture", true, Shown::Picture},
                      EmptyAreaCase{"NoHeightPicture", false, Shown::Picture},
                      EmptyAreaCase{"NoWidthGradient", true, Shown::Gradient},
                      EmptyAreaCase{"NoHeightGradient", false, Shown::Gradient}),
    [](const ::testing::TestParamInfo<EmptyAreaCase>& Info) { return Info.param.Name; });

} // namespace
