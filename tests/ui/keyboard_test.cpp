// The main window without a mouse: Alt+E, Alt+D, Alt+L and Alt+A run the
// button panels from any control, with the pressed look while the action
// runs, and Escape closes the About window.
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/ui/WindowsFixture.h"

namespace {

using KeyboardTest = WindowsTest;
using Look = std::pair<TBevelCut, TColor>;

// Sends Alt+Key to the control that has the focus.
void AltKey(TWinControl& Focus, char Key) {
  Driver().PressKey(Focus, ShortCut(static_cast<std::uint8_t>(Key), false, false, true));
}

TEST_F(KeyboardTest, EncodeAndDecodeFromTheSourceBoxOrTheResultAreaKeepTheFocus) {
  for (TWinControl* Focus :
       {static_cast<TWinControl*>(Form1->abfEdit1), static_cast<TWinControl*>(Form1->Memo1)}) {
    SCOPED_TRACE(Focus->Name());
    Focus->SetFocus();
    Form1->Memo1->SetText("Result\r\n");
    Form1->abfEdit1->SetText("a b");
    Clipboard()->SetAsText("before");
    AltKey(*Focus, 'E');
    WaitWhileBusy();
    EXPECT_EQ(Form1->Memo1->Text(), "a+b\r\n");
    EXPECT_EQ(Clipboard()->AsText(), "a+b\r\n");
    EXPECT_EQ(Form1->Label1->Caption(), StatusText);
    EXPECT_TRUE(Focus->Focused());

    Form1->abfEdit1->SetText("a+b%21");
    AltKey(*Focus, 'D');
    WaitWhileBusy();
    EXPECT_EQ(Form1->Memo1->Text(), "a b!\r\n");
    EXPECT_EQ(Clipboard()->AsText(), "a b!\r\n");
    EXPECT_EQ(Form1->abfEdit1->Text(), "a+b%21");
    EXPECT_TRUE(Focus->Focused());
  }
}

TEST_F(KeyboardTest, EveryButtonKeyRunsTheClickWhileThePanelLooksPressed) {
  const std::pair<TPanel * TForm1::*, char> Buttons[] = {{&TForm1::Panel1, 'E'},
                                                         {&TForm1::Panel2, 'D'},
                                                         {&TForm1::Panel3, 'L'},
                                                         {&TForm1::Panel5, 'A'}};
  for (const auto& [Member, Key] : Buttons) {
    TPanel* Panel = Form1->*Member;
    SCOPED_TRACE(Panel->Caption());
    const TNotifyEvent Action = Panel->OnClick;
    std::vector<Look> Seen;
    Panel->OnClick = [&](TObject* Sender) {
      Seen.emplace_back(Panel->BevelOuter(), Panel->Color());
      Action(Sender);
    };
    AltKey(*Form1->abfEdit1, Key);
    WaitWhileBusy();
    EXPECT_EQ(Seen, (std::vector<Look>{{bvLowered, clBlue}}));
    EXPECT_EQ(Panel->BevelOuter(), bvRaised);
    EXPECT_EQ(Panel->Color(), clNavy);
    Panel->OnClick = Action;
  }
  // License showed the terms; About showed the About window.
  EXPECT_TRUE(Drive().IsShown(*Form1->Memo2));
  EXPECT_FALSE(Drive().IsShown(*Form1->Memo1));
  EXPECT_TRUE(Drive().IsShown(*Form2));
}

TEST_F(KeyboardTest, EscapeHidesTheAboutWindowAsItsCloseBoxDoesAndLeavesTheMainWindow) {
  AltKey(*Form1->abfEdit1, 'A');
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  ASSERT_TRUE(Form2->Memo2->Focused());
  const std::uintptr_t About = Drive().WindowId(*Form2);

  Drive().PressKey(*Form2->Memo2, VK_ESCAPE);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Drive().IsShown(*Form2));
  EXPECT_TRUE(Drive().WaitUntilActive(*Form1));
  EXPECT_EQ(Application->ComponentCount(), 2);

  // The main window does not close on Escape.
  Drive().PressKey(*Form1->abfEdit1, VK_ESCAPE);
  EXPECT_TRUE(Drive().IsShown(*Form1));
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Form1->abfEdit1->Text(), "Source URL");

  // Shown again, it is the same window.
  AltKey(*Form1->abfEdit1, 'A');
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  EXPECT_EQ(Drive().WindowId(*Form2), About);
}

} // namespace
