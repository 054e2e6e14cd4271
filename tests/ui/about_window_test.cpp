// The About window: shown by the About panel, hidden by closing, the same
// window all along.
#include <utility>

#include "tests/ui/WindowsFixture.h"

namespace {

using AboutWindowTest = WindowsTest;

TEST_F(AboutWindowTest, AboutShowsTheSameWindowWithItsEditsKept) {
  ASSERT_FALSE(Drive().IsShown(*Form2));

  Click(*Form1->Panel5);
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  EXPECT_EQ(Form2->Memo3->Text(), "Velloran\r\n");
  // First shown, the focus is on the first tab stop.
  EXPECT_TRUE(Form2->Memo2->Focused());

  Form2->Memo3->SetFocus();
  Drive().TypeText(*Form2->Memo3, "X");
  const std::string Edited = Form2->Memo3->Text();
  ASSERT_NE(Edited, "Velloran\r\n");

  // Shown already: About neither raises nor activates it.
  Drive().Activate(*Form1);
  ASSERT_TRUE(Drive().WaitUntilActive(*Form1));
  Click(*Form1->Panel5);
  Drive().PumpMessages(0);
  EXPECT_TRUE(Drive().IsActive(*Form1));
  EXPECT_TRUE(Drive().IsShown(*Form2));

  const int Left = Form2->Left();
  const int Top = Form2->Top();
  // Hidden, not destroyed: the native window stays the same one.
  const std::uintptr_t Native = Drive().WindowId(*Form2);
  Drive().CloseBox(*Form2);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Drive().IsShown(*Form2));
  EXPECT_EQ(Application->ComponentCount(), 2);

  Click(*Form1->Panel5);
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  EXPECT_EQ(Drive().WindowId(*Form2), Native);
  EXPECT_EQ(Form2->Memo3->Text(), Edited);
  EXPECT_TRUE(Form2->Memo3->Focused());
  EXPECT_EQ(Form2->Left(), Left);
  EXPECT_EQ(Form2->Top(), Top);
}

TEST_F(AboutWindowTest, BottomLineFollowsTheBottomEdgeAtFullWidth) {
  Click(*Form1->Panel5);
  ASSERT_TRUE(Drive().PumpUntil([] { return Drive().IsShown(*Form2); }));
  EXPECT_EQ(Form2->Label1->Caption(), "Version 1.00  (December, 2005.)");

  const std::pair<int, int> Sizes[] = {{420, 300}, {325, 244}};
  for (const auto& [Width, Height] : Sizes) {
    Drive().ResizeInside(*Form2, Width, Height);
    EXPECT_EQ(Form2->Memo4->Width(), Form2->ClientWidth());
    EXPECT_EQ(Form2->Memo4->Height(), 17);
    EXPECT_EQ(Form2->Memo4->Top(), Form2->ClientHeight() - 17);
  }
}

} // namespace
