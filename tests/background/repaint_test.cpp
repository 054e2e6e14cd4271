// Which handlers ask the shown form for a repaint: a resize and a colour
// change only while the gradient shows, a tick only while frames show. The
// form's own paint handler, chained after the component's, counts the
// repaints that the event loop then delivers.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"

namespace {

enum class Shown { Gradient, Picture, Frames, EmptyFrames };

class RepaintTest : public BackgroundTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(SetClientSize(250, 100));
    Form->OnPaint = [this](TObject*) { ++Paints; };
    Form->OnResize = [this](TObject*) {
      ++OldResizes;
      if (DuringOldResize)
        DuringOldResize();
    };
    Background = Place();
    // Ticks come from the test alone.
    Background->BkAnimate()->Timer()->SetEnabled(false);
    Form->Show();
    Settle();
  }
  void TearDown() override { Form->Hide(); }

  void Show(Shown What) {
    if (What == Shown::Picture)
      Background->SetBkPicture(SolidPicture(100, 100, clNavy).get());
    if (What == Shown::Frames)
      Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
    if (What == Shown::EmptyFrames)
      Background->BkAnimate()->SetImageList(ImageListOf({}));
    // Setting a list starts the timer; ticks still come from the test alone.
    Background->BkAnimate()->Timer()->SetEnabled(false);
  }

  static void Settle() {
    for (int I = 0; I < 5; ++I)
      Application->ProcessMessages();
  }

  // Repaints that Action asks for, once the event loop has delivered them.
  int RepaintsAfter(const std::function<void()>& Action) {
    Settle();
    Paints = 0;
    OldResizes = 0;
    Action();
    Settle();
    return Paints;
  }

  TdxfBackGround* Background = nullptr;
  int Paints = 0;
  int OldResizes = 0;
  std::function<void()> DuringOldResize;
};

TEST_F(RepaintTest, ResizeRepaintsOnlyWhileTheGradientShows) {
  const struct {
    Shown What;
    int Repaints;
  } Cases[] = {{Shown::Picture, 0}, {Shown::Frames, 0}, {Shown::Gradient, 1}};
  for (const auto& Case : Cases) {
    Show(Case.What);
    EXPECT_EQ(RepaintsAfter([&] { Form->DoResize(); }), Case.Repaints) << int(Case.What);
    EXPECT_EQ(OldResizes, 1);
    // Back to the gradient for the next case.
    Background->SetBkPicture(nullptr);
    Background->BkAnimate()->SetImageList(nullptr);
  }
}

TEST_F(RepaintTest, PreviousResizeHandlerRunsBeforeTheRepaintIsDecided) {
  Show(Shown::Picture);
  // The previous handler takes the picture away: the gradient must be redrawn.
  DuringOldResize = [this] { Background->SetBkPicture(nullptr); };
  EXPECT_EQ(RepaintsAfter([&] { Form->DoResize(); }), 1);
}

struct ColourCase {
  std::string Name;
  std::function<void(TdxfBkColor&)> SetSame;
  std::function<void(TdxfBkColor&)> SetNew;
};

void PrintTo(const ColourCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ColourSetterTest : public RepaintTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourSetterTest, NewValueRunsTheResizeWorkTheSameValueNothing) {
  TdxfBkColor& Colors = *Background->BkColor();

  EXPECT_EQ(RepaintsAfter([&] { GetParam().SetSame(Colors); }), 0);
  EXPECT_EQ(OldResizes, 0);

  Show(Shown::Picture);
  EXPECT_EQ(RepaintsAfter([&] { GetParam().SetNew(Colors); }), 0);
  EXPECT_EQ(OldResizes, 1);

  Background->SetBkPicture(nullptr);
  EXPECT_EQ(RepaintsAfter([&] { GetParam().SetSame(Colors); }), 1);
  EXPECT_EQ(OldResizes, 1);
}

// SetSame writes the value a fresh component has, SetNew another; after
// SetNew, SetSame is a change again.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourSetterTest,
    ::testing::Values(ColourCase{"BeginColor", [](TdxfBkColor& C) { C.SetBeginColor(clBlue); },
                                 [](TdxfBkColor& C) { C.SetBeginColor(clRed); }},
                      ColourCase{"EndColor", [](TdxfBkColor& C) { C.SetEndColor(clBlack); },
                                 [](TdxfBkColor& C) { C.SetEndColor(clRed); }},
                      ColourCase{"FillStyle", [](TdxfBkColor& C) { C.SetFillStyle(fsVert); },
                                 [](TdxfBkColor& C) { C.SetFillStyle(fsHorz); }}),
    [](const ::testing::TestParamInfo<ColourCase>& Info) { return Info.param.Name; });

TEST_F(RepaintTest, EachTickWithFramesAsksForOneRepaint) {
  const struct {
    Shown What;
    bool Designing;
    int Repaints;
  } Cases[] = {{Shown::Gradient, false, 0},
               {Shown::EmptyFrames, false, 0},
               {Shown::Frames, true, 0},
               {Shown::Frames, false, 1}};
  for (const auto& Case : Cases) {
    Show(Case.What);
    Background->SetDesigning(Case.Designing);
    for (int Tick = 0; Tick < 3; ++Tick)
      EXPECT_EQ(RepaintsAfter([&] { Background->AnimateTimer(nullptr); }), Case.Repaints)
          << int(Case.What) << " tick " << Tick;
  }
}

} // namespace
