// The main window without a mouse: Alt+E, Alt+D, Alt+L and Alt+A run the
// button panels from any control, with the pressed look while the action
// runs, and Escape closes the About window.
#include <utility>
#include <vector>

#include "tests/ui/WindowsFixture.h"

namespace {

using KeyboardTest = WindowsTest;
using Look = std::pair<TBevelCut, TColor>;

// Sends Alt+Key to the control that has the focus.
void AltKey(TWinControl& Focus, Qt::Key Key) {
  QTest::keyClick(QtWidget(Focus), Key, Qt::AltModifier);
}

TEST_F(KeyboardTest, EncodeAndDecodeFromTheSourceBoxOrTheResultAreaKeepTheFocus) {
  for (TWinControl* Focus :
       {static_cast<TWinControl*>(Form1->abfEdit1), static_cast<TWinControl*>(Form1->Memo1)}) {
    SCOPED_TRACE(Focus->Name());
    Focus->SetFocus();
    Form1->Memo1->SetText("Result\r\n");
    Form1->abfEdit1->SetText("a b");
    Clipboard()->SetAsText("before");
    AltKey(*Focus, Qt::Key_E);
    EXPECT_EQ(Form1->Memo1->Text(), "a+b\r\n");
    EXPECT_EQ(Clipboard()->AsText(), "a+b\r\n");
    EXPECT_EQ(Form1->Label1->Caption(), StatusText);
    EXPECT_TRUE(Focus->Focused());

    Form1->abfEdit1->SetText("a+b%21");
    AltKey(*Focus, Qt::Key_D);
    EXPECT_EQ(Form1->Memo1->Text(), "a b!\r\n");
    EXPECT_EQ(Clipboard()->AsText(), "a b!\r\n");
    EXPECT_EQ(Form1->abfEdit1->Text(), "a+b%21");
    EXPECT_TRUE(Focus->Focused());
  }
}

TEST_F(KeyboardTest, EveryButtonKeyRunsTheClickWhileThePanelLooksPressed) {
  const std::pair<TPanel * TForm1::*, Qt::Key> Buttons[] = {{&TForm1::Panel1, Qt::Key_E},
                                                            {&TForm1::Panel2, Qt::Key_D},
                                                            {&TForm1::Panel3, Qt::Key_L},
                                                            {&TForm1::Panel5, Qt::Key_A}};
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
    EXPECT_EQ(Seen, (std::vector<Look>{{bvLowered, clBlue}}));
    EXPECT_EQ(Panel->BevelOuter(), bvRaised);
    EXPECT_EQ(Panel->Color(), clNavy);
    Panel->OnClick = Action;
  }
  // License showed the terms; About showed the About window.
  EXPECT_TRUE(QtWidget(*Form1->Memo2)->isVisible());
  EXPECT_FALSE(QtWidget(*Form1->Memo1)->isVisible());
  EXPECT_TRUE(QtWidget(*Form2)->isVisible());
}

TEST_F(KeyboardTest, EscapeHidesTheAboutWindowAsItsCloseBoxDoesAndLeavesTheMainWindow) {
  AltKey(*Form1->abfEdit1, Qt::Key_A);
  QWidget* About = QtWidget(*Form2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(About));
  ASSERT_TRUE(Form2->Memo2->Focused());

  QTest::keyClick(QtWidget(*Form2->Memo2), Qt::Key_Escape);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(About->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidget(*Form1)));
  EXPECT_EQ(Application->ComponentCount(), 2);

  // The main window does not close on Escape.
  QTest::keyClick(QtWidget(*Form1->abfEdit1), Qt::Key_Escape);
  EXPECT_TRUE(QtWidget(*Form1)->isVisible());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Form1->abfEdit1->Text(), "Source URL");

  // Shown again, it is the same window.
  AltKey(*Form1->abfEdit1, Qt::Key_A);
  ASSERT_TRUE(QTest::qWaitForWindowActive(About));
  EXPECT_EQ(QtWidget(*Form2), About);
}

} // namespace
