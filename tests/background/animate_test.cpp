// The animation timer: its speed and interval, and the frame that each tick
// moves the paint on to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"

namespace {

struct SpeedCase {
  int Given;
  int Speed;
  unsigned Interval;
};

TEST_F(BackgroundTest, SpeedIsClampedAndSetsTheTimerInterval) {
  TdxfBkAnimate* Animate = Place()->BkAnimate();
  const SpeedCase Cases[] = {{0, 1, 1000},    {-7, 1, 1000},   {1, 1, 1000},
                             {700, 700, 301}, {1000, 1000, 1}, {5000, 1000, 1}};
  for (const SpeedCase& Case : Cases) {
    Animate->SetSpeed(Case.Given);
    EXPECT_EQ(Animate->Speed(), Case.Speed) << "Speed " << Case.Given;
    EXPECT_EQ(Animate->Timer()->Interval(), Case.Interval) << "Speed " << Case.Given;
  }
}

// Nothing animates without an image list, so the timer stays off: an idle
// form is never woken for nothing.
TEST_F(BackgroundTest, TimerRunsOnlyWhileAnImageListIsSet) {
  TdxfBackGround* Background = Place();
  TdxfBkAnimate* Animate = Background->BkAnimate();
  const TTimer* Timer = Animate->Timer();
  EXPECT_EQ(Animate->Speed(), 700);
  EXPECT_EQ(Timer->Interval(), 301u);
  EXPECT_EQ(Animate->ImageList(), nullptr);
  EXPECT_EQ(Timer->Owner(), nullptr);
  EXPECT_FALSE(Timer->Active());

  // An empty list may be filled later: it runs the timer as well.
  Animate->SetImageList(ImageListOf({}));
  EXPECT_TRUE(Timer->Active());
  Animate->SetImageList(nullptr);
  EXPECT_FALSE(Timer->Active());

  TImageList* List = ImageListOf({clRed, clLime});
  Animate->SetImageList(List);
  EXPECT_TRUE(Timer->Active());
  Animate->SetSpeed(900);
  EXPECT_TRUE(Timer->Active());
  EXPECT_EQ(Timer->Interval(), 101u);
  // The list freed from under the component stops the timer too.
  delete List;
  EXPECT_EQ(Animate->ImageList(), nullptr);
  EXPECT_FALSE(Timer->Active());
}

class FramesTest : public BackgroundTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(SetClientSize(20, 10));
    Background = Place();
  }
  void Tick() { Background->BkAnimate()->Timer()->DoTimer(); }
  // The frame each paint tiles, by its colour, one paint after each tick.
  std::vector<TColor> FramesOverTicks(int Ticks) {
    std::vector<TColor> Frames;
    for (int I = 0; I < Ticks; ++I) {
      Tick();
      Frames.push_back(FirstTile());
    }
    return Frames;
  }
  TdxfBackGround* Background = nullptr;
};

TEST_F(FramesTest, EachTickMovesToTheNextFrameAndWrapsAround) {
  Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
  EXPECT_EQ(FirstTile(), clRed);
  EXPECT_EQ(FramesOverTicks(4), (std::vector<TColor>{clLime, clYellow, clRed, clLime}));
}

TEST_F(FramesTest, NoFrameMovesInTheDesigningStateOrWithoutImages) {
  Background->SetDesigning(true);
  Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
  EXPECT_EQ(FramesOverTicks(2), (std::vector<TColor>{clRed, clRed}));

  Background->SetDesigning(false);
  Background->BkAnimate()->SetImageList(ImageListOf({}));
  Tick();
  Tick();
  Background->BkAnimate()->SetImageList(nullptr);
  Tick();
  Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
  EXPECT_EQ(FirstTile(), clRed);
}

// A shorter list can leave the index out of range for one tick: the frame
// last copied is tiled again until the modulo brings the index back.
TEST_F(FramesTest, IndexTheListLacksKeepsTheLastFrame) {
  Background->BkAnimate()->SetImageList(ImageListOf({clRed, clLime, clYellow}));
  EXPECT_EQ(FramesOverTicks(2), (std::vector<TColor>{clLime, clYellow}));
  Background->BkAnimate()->SetImageList(ImageListOf({clWhite, clNavy}));
  EXPECT_EQ(FirstTile(), clYellow);
  EXPECT_EQ(FramesOverTicks(2), (std::vector<TColor>{clNavy, clWhite}));
}

} // namespace
