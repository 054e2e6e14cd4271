// The text view behind edit boxes and text areas: keys, editing, undo, the
// clipboard, the mouse, and a long line that shows and scrolls to its end.

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "toolkit/qt/QtTextView.h"

namespace {

// The view must be active and focused, because QTest key clicks go to it and the cases expect it
// to act on them.
class TextViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    View.resize(300, 80);
    View.show();
    View.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View));
    View.setFocus();
  }
  // Each combination is sent as its own press and release, with its modifiers.
  void Keys(const std::vector<QKeyCombination>& Sequence) {
    for (const QKeyCombination Key : Sequence) {
      QTest::keyClick(&View, Key.key(), Key.keyboardModifiers());
    }
  }

  TTextView View;
};

// Before is the starting text and Sequence the keys pressed. Typed is typed afterwards when not
// empty. After and Selected are the expected text and selection.
struct KeyCase {
  const char* Name;
  bool SingleLine;
  QString Before;
  std::vector<QKeyCombination> Sequence;
  QString Typed;
  QString After;
  QString Selected;
};

TEST_F(TextViewTest, KeysEditAndSelect) {
  const Qt::Key Left = Qt::Key_Left;
  const QKeyCombination ShiftRight(Qt::ShiftModifier, Qt::Key_Right);
  // The cases share one View; SetSingleLine and SetText reset it for each. In "down keeps the
  // column", Right moves the caret to column 1, Down keeps column 1 on "def", and X lands after
  // 'd'.
  const KeyCase Cases[] = {
      {"backspace at the end", true, "abc", {Qt::Key_End, Qt::Key_Backspace}, "", "ab", ""},
      {"delete at the start", true, "abc", {Qt::Key_Home, Qt::Key_Delete}, "", "bc", ""},
      {"typing replaces a selection",
       true,
       "abc",
       {Qt::Key_Home, ShiftRight, ShiftRight},
       "X",
       "Xc",
       ""},
      {"shift and arrows select",
       true,
       "abcd",
       {Qt::Key_End, Qt::ShiftModifier | Left},
       "",
       "abcd",
       "d"},
      {"enter in a text area breaks the line",
       false,
       "ab",
       {Qt::Key_End, Qt::Key_Return},
       "c",
       "ab\nc",
       ""},
      {"enter in one line does nothing", true, "ab", {Qt::Key_End, Qt::Key_Return}, "", "ab", ""},
      {"down keeps the column",
       false,
       "abc\ndef",
       {Qt::Key_Home, Qt::Key_Right, Qt::Key_Down},
       "X",
       "abc\ndXef",
       ""},
      {"up at the top row stays",
       false,
       "abc",
       {Qt::Key_Home, Qt::Key_Up, Qt::Key_Delete},
       "",
       "bc",
       ""},
      {"end of a line, not of the text",
       false,
       "ab\ncd",
       {Qt::ControlModifier | Qt::Key_Home, Qt::Key_End},
       "X",
       "abX\ncd",
       ""},
      {"left collapses a selection to its start",
       true,
       "abcd",
       {Qt::ControlModifier | Qt::Key_A, Left},
       "X",
       "Xabcd",
       ""},
  };
  for (const KeyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    View.SetSingleLine(Case.SingleLine);
    View.SetText(Case.Before);
    Keys(Case.Sequence);
    // keyClicks is skipped for an empty Typed, so only Sequence acts.
    if (!Case.Typed.isEmpty()) {
      QTest::keyClicks(&View, Case.Typed);
    }
    EXPECT_EQ(View.Text(), Case.After);
    EXPECT_EQ(View.SelectedText(), Case.Selected);
  }
}

TEST_F(TextViewTest, ClipboardKeysAndLineBreaksFromOutside) {
  View.SetText("abc");
  // Select all and cut leaves "" and puts "abc" on the clipboard. Two pastes then give "abcabc"
  // because the caret ends after each paste.
  Keys({Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_X});
  EXPECT_EQ(View.Text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
  Keys({Qt::ControlModifier | Qt::Key_V, Qt::ControlModifier | Qt::Key_V});
  EXPECT_EQ(View.Text(), "abcabc");
  // Home then Shift+Right selects just "a" for the copy.
  Keys({Qt::Key_Home, Qt::ShiftModifier | Qt::Key_Right, Qt::ControlModifier | Qt::Key_C});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a");

  // A text area takes CR LF, CR and LF from other programs as its breaks.
  QGuiApplication::clipboard()->setText("1\r\n2\r3\n4");
  View.SetText("");
  Keys({Qt::ControlModifier | Qt::Key_V});
  EXPECT_EQ(View.Text(), "1\n2\n3\n4");
  // One line keeps what it is given.
  View.SetSingleLine(true);
  View.SetText("");
  Keys({Qt::ControlModifier | Qt::Key_V});
  EXPECT_EQ(View.Text(), "1\r\n2\r3\n4");
}

// Backspace is undone on its own first, restoring "z". The next undo removes "xyz" as one typed
// run, after which nothing is left to undo.
TEST_F(TextViewTest, UndoTakesTypingBackTogetherAndReplacingForGoodClearsIt) {
  View.SetText("start");
  Keys({Qt::ControlModifier | Qt::Key_End});
  QTest::keyClicks(&View, "xyz");
  Keys({Qt::Key_Backspace});
  EXPECT_EQ(View.Text(), "startxy");
  Keys({Qt::ControlModifier | Qt::Key_Z});
  EXPECT_EQ(View.Text(), "startxyz");
  Keys({Qt::ControlModifier | Qt::Key_Z});
  EXPECT_EQ(View.Text(), "start");
  EXPECT_FALSE(View.IsUndoAvailable());
  View.Redo();
  EXPECT_EQ(View.Text(), "startxyz");

  QTest::keyClicks(&View, "!");
  ASSERT_TRUE(View.IsUndoAvailable());
  // The checks here expect ReplaceForGood to clear undo history, so the Undo after it leaves the
  // replaced text unchanged.
  View.ReplaceForGood(0, 5, 5, "beginxyz!");
  EXPECT_FALSE(View.IsUndoAvailable());
  View.Undo();
  EXPECT_EQ(View.Text(), "beginxyz!");
}

// Typing, Backspace and Ctrl+X all leave "fixed"; Ctrl+A and Ctrl+C still select and copy.
TEST_F(TextViewTest, ReadOnlyTakesNoEditsButSelectsAndCopies) {
  View.SetText("fixed");
  View.SetReadOnly(true);
  QTest::keyClicks(&View, "x");
  Keys({Qt::Key_Backspace, Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_X});
  EXPECT_EQ(View.Text(), "fixed");
  Keys({Qt::ControlModifier | Qt::Key_C});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "fixed");
}

TEST_F(TextViewTest, MousePlacesTheCaretAndDragsASelection) {
  View.SetText("one two three");
  // x = 1 falls before the first character, so the caret goes to 0.
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {1, 8});
  EXPECT_EQ(View.CaretPosition(), 0);
  QTest::mousePress(View.viewport(), Qt::LeftButton, {}, {1, 8});
  // Dragging to x = 290, past the text's end in the 300-wide view, selects the whole line.
  QTest::mouseMove(View.viewport(), {290, 8});
  QTest::mouseRelease(View.viewport(), Qt::LeftButton, {}, {290, 8});
  EXPECT_EQ(View.SelectedText(), "one two three");
  // Below the last row: the last row's nearest place.
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {290, 70});
  // 13 is the length of "one two three", the last row's end nearest (290, 70).
  EXPECT_EQ(View.CaretPosition(), 13);
}

// Pixels of Image that differ from Ground.
int Ink(const QImage& Image, QRect Area, const QColor& Ground) {
  // QRect's right() and bottom() are inclusive, hence <= in the loops. QRect(10, 4, 200, 72) spans
  // x 10..209 and y 4..75.
  int Count = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
    for (int X = Area.left(); X <= Area.right(); ++X) {
      Count += Image.pixelColor(X, Y) != Ground;
    }
  }
  return Count;
}

TEST_F(TextViewTest, ALongLineScrollsToItsEndAndShowsIt) {
  View.SetSingleLine(true);
  QString Long(2'000'000, u'%');
  Long += "END";
  View.SetText(Long);
  // The caret is at the end and in sight; a click at the left edge lands
  // near the end, not at the start.
  EXPECT_EQ(View.CaretPosition(), Long.size());
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {6, 8});
  // A left-edge click landing within 100 characters of the end shows the view has scrolled
  // horizontally to the end.
  EXPECT_GT(View.CaretPosition(), Long.size() - 100);
  const QImage Shot = View.viewport()->grab().toImage();
  const QColor Ground = View.palette().color(QPalette::Base);
  EXPECT_GT(Ink(Shot, QRect(10, 4, 200, 72), Ground), 0);
  Keys({Qt::Key_Home});
  EXPECT_EQ(View.CaretPosition(), 0);
}

TEST_F(TextViewTest, ALongWrappedRunReachesItsLastRow) {
  // The vertical scroll bar is present from the start, so its maximum can be compared after
  // Ctrl+End.
  View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QString Long(1'000'000, u'x');
  View.SetText(Long + "\nlast");
  const std::size_t Rows = View.RowCount();
  EXPECT_GT(View.RowsOfLine(0), 1000u);
  EXPECT_EQ(View.RowsOfLine(1), 1u);
  EXPECT_EQ(View.RowsOfLine(0) + 1, Rows);
  Keys({Qt::ControlModifier | Qt::Key_End});
  EXPECT_EQ(View.verticalScrollBar()->value(), View.verticalScrollBar()->maximum());
  // Typing at the end of a long text keeps the rows before it.
  QTest::keyClicks(&View, "!");
  // "!" extends the last row, so the row count must not change.
  EXPECT_EQ(View.RowCount(), Rows);
  EXPECT_TRUE(View.Text().endsWith("last!"));
}

} // namespace
