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

TEST_F(BackgroundTest, TimerRunsFromConstructionWithoutAnImageList) {
  const TdxfBkAnimate* Animate = Place()->BkAnimate();
  EXPECT_EQ(Animate->Speed(), 700);
  EXPECT_EQ(Animate->Timer()->Interval(), 301u);
  EXPECT_EQ(Animate->ImageList(), nullptr);
  EXPECT_EQ(Animate->Timer()->Owner(), nullptr);
  EXPECT_TRUE(Animate->Timer()->Enabled());
  EXPECT_TRUE(Animate->Timer()->Active());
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
