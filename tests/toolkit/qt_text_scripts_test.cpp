// The Qt text view with text of every script: rows shaped whole, so a
// caret moving inside them changes no pixel; Ctrl+C with the program's
// bytes; the context menu; clicks that land on what they hit.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include "toolkit/TextCodec.h"
#include "toolkit/qt/QtTextView.h"

namespace {

class TextScriptsTest : public ::testing::Test {
protected:
  void SetUp() override {
    View.resize(400, 80);
    View.show();
    View.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View));
    View.setFocus();
  }
  QImage Shot() { return View.viewport()->grab().toImage(); }
  // As an input method asks.
  QVariant Query(Qt::InputMethodQuery What) {
    QInputMethodQueryEvent Event(What);
    QApplication::sendEvent(&View, &Event);
    return Event.value(What);
  }

  TTextView View;
};

TEST_F(TextScriptsTest, MovingTheCaretInsideAShapedRowChangesNoPixel) {
  const QString Texts[] = {
      QString::fromUtf8("abc مرحبا 123 def"),
      QString::fromUtf8("שלום עולם abc"),
      QString::fromUtf8(
          "e\u0301 👨‍👩‍👧 🇫🇷 नमस्ते สวัสดี 漢字"),
  };
  for (const QString& Text : Texts) {
    SCOPED_TRACE(Text.toStdString());
    for (const bool SingleLine : {true, false}) {
      View.SetSingleLine(SingleLine);
      View.SetText(Text);
      // Read-only: no caret drawn, so only the row itself is compared.
      View.SetReadOnly(true);
      QTest::keyClick(&View, Qt::Key_Home);
      const QImage Before = Shot();
      for (int I = 0; I < 8; ++I) {
        QTest::keyClick(&View, Qt::Key_Right);
        EXPECT_EQ(Shot(), Before) << "after " << I + 1 << " steps";
      }
      View.SetReadOnly(false);
    }
  }
}

TEST_F(TextScriptsTest, ASelectionCoversTheGlyphsItSelectsAndNoMore) {
  View.SetSingleLine(true);
  View.SetText(QString::fromUtf8("👨‍👩‍👧"));
  View.SetReadOnly(true);
  const QImage Plain = Shot();
  View.SelectAll();
  const QImage Selected = Shot();
  // The highlight's columns: where the two pictures differ.
  int Left = Plain.width();
  int Right = -1;
  for (int Y = 0; Y < Plain.height(); ++Y) {
    for (int X = 0; X < Plain.width(); ++X) {
      if (Plain.pixel(X, Y) != Selected.pixel(X, Y)) {
        Left = std::min(Left, X);
        Right = std::max(Right, X);
      }
    }
  }
  ASSERT_GE(Right, Left);
  const TTextSpan Box = View.Editor().CharBox(0);
  // One cluster, one glyph's width: not three emoji and two joiners.
  EXPECT_NEAR(Right + 1 - Left, Box.Right - Box.Left, 2);
  EXPECT_NEAR(Box.Right - Box.Left, View.Editor().RowWidth(0), 0.5);
}

TEST_F(TextScriptsTest, AClickLandsInTheWordItHitsWhateverTheDirection) {
  View.SetSingleLine(true);
  const QString Text = QString::fromUtf8("abc مرحبا 123 def");
  View.SetText(Text);
  // For every caret stop: a click on the stop's own x lands there.
  const TTextEditor<QString>& Editor = View.Editor();
  for (std::size_t Pos = 0; Pos <= std::size_t(Text.size()); ++Pos) {
    const double X = Editor.RowLeft(0) + Editor.XInRow(0, Pos);
    const qsizetype Hit = View.PositionAt(QPoint(int(std::lround(X)), 8));
    // Where a direction changes two stops may share an x: the hit is a
    // stop at that same x.
    EXPECT_NEAR(Editor.XInRow(0, std::size_t(Hit)), X - Editor.RowLeft(0), 1) << Pos;
  }
  // Inside the Arabic word, x runs right to left.
  EXPECT_GT(Editor.XInRow(0, 5), Editor.XInRow(0, 7));
}

TEST_F(TextScriptsTest, ASelectionAcrossADirectionChangeCoversJustItsGlyphs) {
  View.SetSingleLine(true);
  View.SetText(QString::fromUtf8("abc مرحبا 123 def"));
  const TTextEditor<QString>& Editor = View.Editor();
  // "c", the blank and four of the five Arabic letters: shown as "c " on
  // the left and the right part of the Arabic word, with "123" between.
  std::vector<TTextSpan> Spans;
  Editor.SpansInRow(0, 2, 8, Spans);
  ASSERT_EQ(Spans.size(), 2u);
  std::vector<TTextSpan> Digits;
  Editor.SpansInRow(0, 10, 13, Digits);
  ASSERT_EQ(Digits.size(), 1u);
  for (const TTextSpan& Span : Spans) {
    EXPECT_TRUE(Span.Right <= Digits[0].Left + 0.5 || Span.Left >= Digits[0].Right - 0.5)
        << Span.Left << ".." << Span.Right;
  }
  // "c " at the left of the digits, the Arabic part at their right.
  EXPECT_LT(std::min(Spans[0].Left, Spans[1].Left), Digits[0].Left);
  EXPECT_GT(std::max(Spans[0].Right, Spans[1].Right), Digits[0].Right);
  // Together as wide as the glyphs they select, each measured alone.
  double Selected = 0;
  for (const TTextSpan& Span : Spans) {
    Selected += Span.Right - Span.Left;
  }
  double Glyphs = 0;
  for (std::size_t Pos = 2; Pos < 8; ++Pos) {
    std::vector<TTextSpan> One;
    Editor.SpansInRow(0, Pos, Pos + 1, One);
    ASSERT_EQ(One.size(), 1u) << Pos;
    Glyphs += One[0].Right - One[0].Left;
  }
  EXPECT_NEAR(Selected, Glyphs, 0.5);
}

TEST_F(TextScriptsTest, CtrlCInATextAreaGivesTheProgramsBytes) {
  View.SetSingleLine(false);
  View.SetText(QStringLiteral("a\nb") + QChar(SymbolForCR) + QChar(SymbolForLF) + "c");
  QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&View, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("a\r\nb\r\nc"));
  // Ctrl+A sets the primary selection where the platform has one.
  if (QGuiApplication::clipboard()->supportsSelection()) {
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QString("a\r\nb\r\nc"));
  }
}

TEST_F(TextScriptsTest, TheContextMenuOffersWhatCanActAndPastesFromIt) {
  View.SetSingleLine(false);
  View.SetText("abc");
  QGuiApplication::clipboard()->setText("xyz");
  auto Items = [&] {
    QMenu* Menu = View.CreateContextMenu();
    std::vector<std::pair<QString, bool>> Found;
    for (QAction* Action : Menu->actions()) {
      if (!Action->isSeparator()) {
        Found.emplace_back(Action->text().remove('&'), Action->isEnabled());
      }
    }
    return std::pair{Menu, Found};
  };
  auto [Menu, Found] = Items();
  const std::vector<std::pair<QString, bool>> Expected = {
      {"Undo", false}, {"Redo", false},   {"Cut", false},       {"Copy", false},
      {"Paste", true}, {"Delete", false}, {"Select All", true},
  };
  EXPECT_EQ(Found, Expected);
  for (QAction* Action : Menu->actions()) {
    if (Action->text().remove('&') == "Paste") {
      Action->trigger();
    }
  }
  delete Menu;
  // At the caret, the start of a text area's text.
  EXPECT_EQ(View.Text(), "xyzabc");
  EXPECT_TRUE(View.IsUndoAvailable());

  View.SetReadOnly(true);
  auto [ReadOnlyMenu, Offered] = Items();
  delete ReadOnlyMenu;
  ASSERT_EQ(Offered.size(), 2u);
  EXPECT_EQ(Offered[0].first, "Copy");
  EXPECT_EQ(Offered[1].first, "Select All");
}

TEST_F(TextScriptsTest, AnInputMethodComposesInlineAndSeesTheTextAroundIt) {
  View.SetSingleLine(true);
  View.SetText("ab");
  QTest::keyClick(&View, Qt::Key_Left);
  QInputMethodEvent Preedit(
      "ni", {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1, QVariant()),
             QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 2, QTextCharFormat())});
  QApplication::sendEvent(&View, &Preedit);
  // Shown in place, underlined, while the method reads the text without it.
  EXPECT_EQ(View.Text(), "anib");
  EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), "ab");
  EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 1);
  QInputMethodEvent Commit;
  // The method takes back the "a" before the caret as part of its commit.
  Commit.setCommitString(QString::fromUtf8("你"), -1, 1);
  QApplication::sendEvent(&View, &Commit);
  EXPECT_EQ(View.Text(), QString::fromUtf8("你b"));
  EXPECT_EQ(View.CaretPosition(), 1);
  EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), "");

  // A text of megabytes: the method gets the part round the caret.
  View.SetText(QString(2'000'000, u'x'));
  EXPECT_LE(Query(Qt::ImSurroundingText).toString().size(), 2048);
  EXPECT_EQ(Query(Qt::ImAbsolutePosition).toInt(), 2'000'000);
}

TEST_F(TextScriptsTest, TextDroppedFromAnotherProgramGoesWhereItFalls) {
  View.SetSingleLine(false);
  View.SetText("one two");
  QMimeData Data;
  Data.setText("three\r\n");
  const QPointF At = QPointF(View.CharacterBox(4).topLeft()) + QPointF(0, 3);
  QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, {});
  QApplication::sendEvent(View.viewport(), &Enter);
  EXPECT_TRUE(Enter.isAccepted());
  QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, {});
  QApplication::sendEvent(View.viewport(), &Drop);
  EXPECT_EQ(View.Text(), "one three\ntwo");
  EXPECT_EQ(View.SelectedText(), "three\n");
  // A read-only view takes no drop.
  View.SetReadOnly(true);
  QDragEnterEvent Refused(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, {});
  QApplication::sendEvent(View.viewport(), &Refused);
  EXPECT_FALSE(Refused.isAccepted());
}

TEST_F(TextScriptsTest, RowsHoldTheMarksOfFallbackFonts) {
  View.SetSingleLine(false);
  View.SetText("abc");
  const double Latin = View.Editor().RowHeight();
  View.SetText(QString::fromUtf8("नमस्ते สวัสดี"));
  EXPECT_GE(View.Editor().RowHeight(), Latin);
  // Nothing of a row reaches into the next.
  EXPECT_GE(View.Editor().RowHeight(), View.Editor().Ascent());
}

} // namespace
