// The About window: shown by the About panel, hidden by closing, the same
// window all along.
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// What a shown About window is, as the user meets it: each control's
// place, whether it shows, its native text and how that wraps.
struct TAboutState {
  std::vector<std::vector<int>> Controls;
  std::vector<std::string> Texts;

  bool operator==(const TAboutState&) const = default;
};

TAboutState StateOf(TForm2& Form, IBackendDriver& Drive) {
  TAboutState State;
  for (int I = 0; I < Form.ControlCount(); ++I) {
    TControl& Control = *Form.Controls(I);
    State.Controls.push_back({Control.Left(), Control.Top(), Control.Width(), Control.Height(),
                              Drive.IsShown(Control) ? 1 : 0});
  }
  for (TMemo* Memo : {Form.Memo2, Form.Memo3, Form.Memo4}) {
    State.Texts.push_back(Drive.ReadText(*Memo) + " rows " +
                          std::to_string(Drive.RowsOfLine(*Memo, 0)));
  }
  State.Texts.push_back(Form.Memo2->Focused() ? "Memo2 focused" : "Memo2 not focused");
  return State;
}

TEST_F(AboutWindowTest, StartUpLeavesTheAboutWindowUnbuiltUntilItIsFirstShownAsIfBuiltAtOnce) {
  // The About window of start-up has no native window yet.
  const int Windows = Drive().WindowCount();
  Click(*Form1->Panel5);
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  EXPECT_EQ(Drive().WindowCount(), Windows + 1);
  const TAboutState Built = StateOf(*Form2, Drive());
  Drive().CloseBox(*Form2);
  ASSERT_TRUE(Drive().PumpUntil([] { return !Drive().IsShown(*Form2); }));

  // One built whole at once, outside the application, reads the same.
  auto AtOnce = std::make_unique<TForm2>(nullptr);
  ASSERT_TRUE(Drive().ShowActive(*AtOnce));
  EXPECT_EQ(StateOf(*AtOnce, Drive()), Built);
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
