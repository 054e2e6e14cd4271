// Text areas on Qt: replacing the first line, text and selection as bytes,
// the clipboard copy, undo, clicks and the hidden selection.

#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtTextView.h"

using namespace std::string_literals;

namespace {

class QtMemoTest : public QtFormFixture {
protected:
  void SetUp() override {
    QtFormFixture::SetUp();
    Form = &NewForm();
    Memo = &Add<TMemo>(*Form, 5, 30, 446, 71);
    Memo->SetScrollBars(ssVertical);
    ShowActive(*Form);
  }
  TTextView& Widget() const { return *static_cast<TTextView*>(QtWidget(*Memo)); }

  TForm* Form = nullptr;
  TMemo* Memo = nullptr;
};

TEST_F(QtMemoTest, PutOnTheFirstLineReplacesItWhole) {
  const std::string Long =
      "a line of many words that the area wraps over several rows of the screen, "
      "far more than one row can hold at this width, and then some more words";
  struct TRow {
    const char* Name;
    std::string Before;
    std::string Line;
    std::string After;
  };
  const TRow Rows[] = {
      {"as loaded", "Result\r\n", "Source+URL", "Source+URL\r\n"},
      {"wrapped line", Long + "\r\nsecond\r\n", "x", "x\r\nsecond\r\n"},
      {"zero byte ends the line", "Result\r\n", "a\0b"s, "a\r\n"},
      {"CR LF makes lines", "Result\r\n", "a\r\nb", "a\r\nb\r\n"},
      {"lone LF and CR stay bytes", "Result\r\n", "x\ny\rz", "x\ny\rz\r\n"},
      {"later lines untouched", "one\r\ntwo\r\nthree", "1", "1\r\ntwo\r\nthree"},
      {"empty area", "", "abc", "abc"},
      {"control bytes", "", "\x01\t\x7f", "\x01\t\x7f"},
      {"UTF-8", "", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      // A byte outside UTF-8 shows as its Windows-1252 character and reads
      // back as that character's bytes.
      {"legacy bytes", "", "\x80\xa0\xe9", "\xE2\x82\xAC\xC2\xA0\xC3\xA9"},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Memo->SetText(Row.Before);
    if (Row.Before.starts_with(Long)) {
      ASSERT_GT(Widget().RowsOfLine(0), 1u);
    }
    Memo->Lines()->Put(0, Row.Line);
    EXPECT_EQ(Memo->Text(), Row.After);
    // The whole text goes to the clipboard as it reads back.
    Memo->SelectAll();
    Memo->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), Row.After);
  }
}

TEST_F(QtMemoTest, ReplacingTheFirstLineCannotBeUndone) {
  Memo->SetText("Result\r\n");
  QtWidget(*Memo)->setFocus();
  QTest::keyClicks(QtWidget(*Memo), "typed");
  ASSERT_TRUE(Widget().IsUndoAvailable());
  Memo->Lines()->Put(0, "replaced");
  EXPECT_FALSE(Widget().IsUndoAvailable());
  Widget().Undo();
  EXPECT_EQ(Memo->Text(), "replaced\r\n");
}

TEST_F(QtMemoTest, ClickHandlerRunsAfterTheCaretIsPlaced) {
  Memo->SetText("first\r\nsecond\r\n");
  Memo->OnClick = [this](TObject*) { Memo->SelectAll(); };
  Click(*Memo, {60, 30});
  EXPECT_EQ(Memo->SelText(), "first\r\nsecond\r\n");
}

// Pixels of Image in the colour the area paints its selection with.
int SelectionPixels(const QImage& Image, const QColor& Highlight) {
  int Count = 0;
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      Count += Image.pixelColor(X, Y) == Highlight;
    }
  }
  return Count;
}

TEST_F(QtMemoTest, SelectionShowsOnlyWhileFocusedWhenHidden) {
  TEdit& Other = Add<TEdit>(*Form, 5, 5, 100, 21);
  Memo->SetText("some text to select\r\n");
  Memo->SelectAll();
  const QColor Highlight = Widget().palette().color(QPalette::Active, QPalette::Highlight);
  struct TRow {
    bool HideSelection;
    bool Focused;
    bool Shown;
  };
  const TRow Rows[] = {{true, false, false}, {true, true, true}, {false, false, true}};
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(testing::Message() << "hide " << Row.HideSelection << " focused " << Row.Focused);
    Memo->SetHideSelection(Row.HideSelection);
    (Row.Focused ? static_cast<TWinControl*>(Memo) : &Other)->SetFocus();
    ASSERT_EQ(Memo->Focused(), Row.Focused);
    EXPECT_EQ(SelectionPixels(Widget().viewport()->grab().toImage(), Highlight) > 0, Row.Shown);
  }
}

TEST_F(QtMemoTest, SettingsReachTheWidget) {
  Memo->SetAlignment(taCenter);
  Memo->SetBorderStyle(bsNone);
  Memo->SetScrollBars(ssNone);
  Memo->SetCursor(crHandPoint);
  Memo->SetText("centred\r\n");
  EXPECT_EQ(Widget().Alignment(), Qt::AlignHCenter);
  EXPECT_EQ(Widget().frameShape(), QFrame::NoFrame);
  EXPECT_EQ(Widget().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(Widget().WordWrap());
  EXPECT_EQ(Widget().viewport()->cursor().shape(), Qt::PointingHandCursor);
  // Centred: the line's ink starts right of the area's left quarter.
  const QImage Image = Widget().viewport()->grab().toImage();
  const QColor Ground = ToTestColor(Memo->Color());
  int FirstInk = Image.width();
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      if (Image.pixelColor(X, Y) != Ground) {
        FirstInk = std::min(FirstInk, X);
      }
    }
  }
  EXPECT_GT(FirstInk, Image.width() / 4);
  EXPECT_LT(FirstInk, Image.width() / 2);
}

TEST(QtClipboardTest, CarriesTheCharactersThatTheWidgetsShow) {
  std::string Text;
  for (int B = 1; B < 0x80; ++B) {
    Text += static_cast<char>(B);
  }
  Text += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  Clipboard()->SetAsText(Text);
  EXPECT_EQ(Clipboard()->AsText(), Text);

  // Other programs read characters: a byte of no UTF-8 goes as its
  // Windows-1252 character, as a text area shows it.
  Clipboard()->SetAsText("caf\xE9 \x80");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(Clipboard()->AsText(), "caf\xC3\xA9 \xE2\x82\xAC");
}

// What the clipboard serves another program, under every name readers ask
// text by: the UTF-8 of the characters, taken from the bytes as they are
// where they are ASCII. (On X11 Qt serves X11's own names through
// text/plain; tests/app/real_program.sh reads them there.)
TEST(QtClipboardTest, ServesTheUtf8OfTheCharacters) {
  QStringList Types = {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")};
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    Types << QStringLiteral("UTF8_STRING") << QStringLiteral("STRING") << QStringLiteral("TEXT");
  }
  const std::string Ascii = std::string(1000, 'a') + "%2B+\r\n\t~";
  const struct {
    const char* Name;
    std::string Text;
    QByteArray Served;
  } Cases[] = {
      {"ASCII", Ascii, QByteArray::fromStdString(Ascii)},
      {"a high byte after seven ASCII ones", "abcdefg\xE9", "abcdefg\xC3\xA9"},
      {"UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"no UTF-8", "\x80\xFF", "\xE2\x82\xAC\xC3\xBF"},
      {"empty", "", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Clipboard()->SetAsText(C.Text);
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->formats(), Types);
    for (const QString& Type : Types) {
      EXPECT_TRUE(Data->hasFormat(Type)) << Type.toStdString();
      EXPECT_EQ(Data->data(Type), C.Served) << Type.toStdString();
    }
    EXPECT_FALSE(Data->hasFormat(QStringLiteral("text/html")));
    EXPECT_EQ(Data->text(), QString::fromUtf8(C.Served));
  }
}

} // namespace
