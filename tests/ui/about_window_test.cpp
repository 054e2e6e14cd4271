// The About window: shown by the About panel, hidden by closing, the same
// window all along.
#include <QWindow>

#include "tests/ui/WindowsFixture.h"

namespace {

using AboutWindowTest = WindowsTest;

TEST_F(AboutWindowTest, AboutShowsTheSameWindowWithItsEditsKept) {
  QWidget* About = QtWidget(*Form2);
  QWidget* Main = QtWidget(*Form1);
  ASSERT_FALSE(About->isVisible());

  Click(*Form1->Panel5);
  ASSERT_TRUE(QTest::qWaitForWindowActive(About));
  EXPECT_EQ(Form2->Memo3->Text(), "Velloran\r\n");
  // First shown, the focus is on the first tab stop.
  EXPECT_TRUE(Form2->Memo2->Focused());

  Form2->Memo3->SetFocus();
  QTest::keyClicks(QtWidget(*Form2->Memo3), "X");
  const std::string Edited = Form2->Memo3->Text();
  ASSERT_NE(Edited, "Velloran\r\n");

  // Shown already: About neither raises nor activates it.
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  Click(*Form1->Panel5);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), Main);
  EXPECT_TRUE(About->isVisible());

  const int Left = Form2->Left();
  const int Top = Form2->Top();
  // Hidden, not destroyed: the native window stays the same one.
  const QWindow* Native = About->windowHandle();
  const WId NativeId = About->winId();
  About->close();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(About->isVisible());
  EXPECT_EQ(Application->ComponentCount(), 2);

  Click(*Form1->Panel5);
  ASSERT_TRUE(QTest::qWaitForWindowActive(About));
  EXPECT_EQ(QtWidget(*Form2), About);
  EXPECT_EQ(About->windowHandle(), Native);
  EXPECT_EQ(About->winId(), NativeId);
  EXPECT_EQ(Form2->Memo3->Text(), Edited);
  EXPECT_TRUE(Form2->Memo3->Focused());
  EXPECT_EQ(Form2->Left(), Left);
  EXPECT_EQ(Form2->Top(), Top);
}

TEST_F(AboutWindowTest, BottomLineFollowsTheBottomEdgeAtFullWidth) {
  Click(*Form1->Panel5);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*Form2)));
  EXPECT_EQ(Form2->Label1->Caption(), "Version 1.00  (December, 2005.)");

  for (const QSize Size : {QSize(420, 300), QSize(325, 244)}) {
    QtWidget(*Form2)->resize(Size);
    EXPECT_EQ(Form2->Memo4->Width(), Form2->ClientWidth());
    EXPECT_EQ(Form2->Memo4->Height(), 17);
    EXPECT_EQ(Form2->Memo4->Top(), Form2->ClientHeight() - 17);
  }
}

} // namespace
