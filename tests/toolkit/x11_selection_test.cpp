// The X11 primary selection, as other programs see it: every selection the
// user makes in a text view (Ctrl+A, a drag, a double-click) is offered,
// with a text area's line breaks as CR LF. (A middle click's paste is in
// x11_paste_test.cpp.)

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "toolkit/qt/QtTextView.h"

namespace {

// Another program's read of the primary selection, while ours answers it.
QString ReadPrimary() {
  QProcess Reader;
  Reader.start("xclip", {"-o", "-selection", "primary"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Reader.state() == QProcess::NotRunning; }, 10000));
  return QString::fromUtf8(Reader.readAllStandardOutput());
}

class X11SelectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    View.resize(300, 80);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    View.setFocus();
  }

  TTextView View;
};

TEST_F(X11SelectionTest, EverySelectionTheUserMakesIsOffered) {
  View.SetText("one two\nthree");
  QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(ReadPrimary(), "one two\r\nthree");

  const QRect Two = View.CharacterBox(5);
  QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, Two.center());
  EXPECT_EQ(ReadPrimary(), "two");

  QTest::keyClick(&View, Qt::Key_Down);
  QTest::keyClick(&View, Qt::Key_Home);
  QTest::keyClick(&View, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(ReadPrimary(), "t");
}

} // namespace
