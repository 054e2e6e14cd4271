// The main window as a user drives it: real mouse presses on the panels,
// exact texts in the result area and on the clipboard.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QClipboard>
#include <QKeyEvent>

#include "toolkit/qt/QtTextView.h"
#include <QMetaObject>
#include <QTimer>

#include "tests/ui/WindowsFixture.h"

namespace {

using MainWindowTest = WindowsTest;

// What a tick of the timer does, delivered the way the timer delivers it.
void Tick(QTimer* Timer) {
  QMetaObject::invokeMethod(Timer, "timeout");
}

// Lets the countdown move, so that a restart would show in the time left.
void WaitUntilCounting(QTimer* Timer) {
  for (int Round = 0; Round < 1000 && Timer->remainingTime() >= Timer->interval(); ++Round) {
    QTest::qWait(1);
  }
}

TEST_F(MainWindowTest, StartsWithTheSourceSelectedAndTheStatusEmpty) {
  EXPECT_EQ(Form1->abfEdit1->Text(), "Source URL");
  EXPECT_TRUE(Form1->abfEdit1->Focused());
  EXPECT_EQ(Form1->abfEdit1->SelText(), "Source URL");
  EXPECT_EQ(Form1->Memo1->Text(), "Result\r\n");
  EXPECT_EQ(Form1->Label1->Caption(), "");
  EXPECT_TRUE(QtWidget(*Form1->Memo1)->isVisible());
  EXPECT_FALSE(QtWidget(*Form1->Memo2)->isVisible());
  EXPECT_FALSE(QtWidget(*Form2)->isVisible());

  // The panels are no tab stops: Tab goes from the source box to the text.
  QTest::keyClick(QtWidget(*Form1->abfEdit1), Qt::Key_Tab);
  EXPECT_TRUE(Form1->Memo1->Focused());
}

struct Request {
  std::optional<std::string> Source; // empty: the source box as it is
  TPanel* TForm1::*Panel;
};

struct RequestCase {
  const char* Name;
  std::optional<std::string> AreaBefore; // empty: the area as loaded
  std::vector<Request> Requests;
  std::string Area;
  std::optional<std::string> Clipboard; // empty: the clipboard keeps what it had
};

void PrintTo(const RequestCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

constexpr auto Encode = &TForm1::Panel1;
constexpr auto Decode = &TForm1::Panel2;

class RequestTest : public WindowsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTest, ReplacesTheFirstLineAndCopiesTheWholeArea) {
  const RequestCase& Case = GetParam();
  if (Case.AreaBefore) {
    Form1->Memo1->SetText(*Case.AreaBefore);
  }
  Clipboard()->SetAsText("before");

  for (const Request& R : Case.Requests) {
    if (R.Source) {
      Form1->abfEdit1->SetText(*R.Source);
    }
    Click(*(Form1->*R.Panel));
  }

  EXPECT_EQ(Form1->Memo1->Text(), Case.Area);
  EXPECT_EQ(Form1->Memo1->SelText(), Case.Area);
  EXPECT_EQ(Clipboard()->AsText(), Case.Clipboard.value_or("before"));
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTest,
    ::testing::Values(
        RequestCase{"EncodeSourceAsLoaded", {}, {{{}, Encode}}, "Source+URL\r\n", "Source+URL\r\n"},
        RequestCase{"DecodePlusAndEscape", {}, {{"a+b%21", Decode}}, "a b!\r\n", "a b!\r\n"},
        RequestCase{"EmptySource", {}, {{"", Encode}}, "\r\n", "\r\n"},
        RequestCase{"EmptiedArea", "", {{"x y", Encode}}, "x+y", "x+y"},
        // Nothing to copy: the clipboard keeps its text, the status shows.
        RequestCase{"EmptiedAreaAndEmptySource", "", {{"", Decode}}, "", {}},
        // The decoded CR LF adds a line; the next request replaces only "a".
        RequestCase{"DecodedLineBreakThenEncode",
                    {},
                    {{"a%0D%0Ab", Decode}, {"x", Encode}},
                    "x\r\nb\r\n",
                    "x\r\nb\r\n"},
        RequestCase{"ZeroByteEndsTheResult", {}, {{"a%00b", Decode}}, "a\r\n", "a\r\n"},
        RequestCase{"UserLinesBelowStay",
                    "typed\r\nnote one\r\nnote two",
                    {{"a b", Encode}},
                    "a+b\r\nnote one\r\nnote two",
                    "a+b\r\nnote one\r\nnote two"}),
    [](const ::testing::TestParamInfo<RequestCase>& Info) { return std::string(Info.param.Name); });

TEST_F(MainWindowTest, AResultWrappedOverSeveralRowsIsReplacedWhole) {
  std::string Long;
  for (int I = 0; I < 40; ++I) {
    Long += "word ";
  }
  Form1->abfEdit1->SetText(Long);
  Click(*Form1->Panel1);
  const auto* Area = static_cast<TTextView*>(QtWidget(*Form1->Memo1));
  ASSERT_GT(Area->RowsOfLine(0), 1u);

  Form1->abfEdit1->SetText("short");
  Click(*Form1->Panel2);
  EXPECT_EQ(Form1->Memo1->Text(), "short\r\n");
  EXPECT_EQ(Clipboard()->AsText(), "short\r\n");
}

// What the user types and sees: characters are UTF-8 bytes to the codec,
// and a decoded byte that is no UTF-8 shows as its Windows-1252 character.
TEST_F(MainWindowTest, TypedCharactersEncodeAsUtf8AndDecodedBytesShowAsCharacters) {
  auto* Source = dynamic_cast<TTextView*>(QtWidget(*Form1->abfEdit1));
  const auto* Area = dynamic_cast<TTextView*>(QtWidget(*Form1->Memo1));
  ASSERT_NE(Source, nullptr);
  ASSERT_NE(Area, nullptr);
  Source->SelectAll();
  // Typed one key at a time, each carrying its character.
  for (const QChar Typed : QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(Typed));
    QApplication::sendEvent(Source, &Press);
  }
  ASSERT_EQ(Source->Text(), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  Click(*Form1->Panel1);
  EXPECT_EQ(Form1->Memo1->Text(), "caf%C3%A9+%E2%82%AC\r\n");

  struct Row {
    const char* Source;
    const char* Shown;
  };
  const Row Rows[] = {
      {"caf%C3%A9+%E2%82%AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"caf%E9", "caf\xC3\xA9"},
      {"%80%9F%C3", "\xE2\x82\xAC\xC5\xB8\xC3\x83"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Source);
    Form1->abfEdit1->SetText(R.Source);
    Click(*Form1->Panel2);
    EXPECT_EQ(Area->Text(), QString::fromUtf8(R.Shown) + "\n");
    // The clipboard carries the characters that the area shows.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(R.Shown) + "\r\n");
  }
}

TEST_F(MainWindowTest, StatusLineClearsOnTheTickAndARequestNeverRestartsTheCountdown) {
  QTimer* Timer = QtTimer(*Form1->Timer1);
  // Counting down since the window was created.
  ASSERT_TRUE(Timer->isActive());
  EXPECT_EQ(Timer->interval(), 3000);
  WaitUntilCounting(Timer);
  int Left = Timer->remainingTime();
  Click(*Form1->Panel1);
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);
  EXPECT_LE(Timer->remainingTime(), Left);

  Tick(Timer);
  EXPECT_FALSE(Timer->isActive());
  EXPECT_EQ(Form1->Label1->Caption(), "");

  // From the stopped state a request starts a countdown; a second one
  // leaves it running on.
  Click(*Form1->Panel2);
  ASSERT_TRUE(Timer->isActive());
  WaitUntilCounting(Timer);
  Left = Timer->remainingTime();
  Click(*Form1->Panel1);
  EXPECT_LE(Timer->remainingTime(), Left);
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);

  Tick(Timer);
  EXPECT_FALSE(Timer->isActive());
  EXPECT_EQ(Form1->Label1->Caption(), "");
}

TEST_F(MainWindowTest, LicenseShowsTheTermsUntilTheNextRequest) {
  const std::string Terms = Form1->Memo2->Text();
  ASSERT_GT(Form1->Memo2->Lines()->Count(), 5);

  Click(*Form1->Panel3);
  EXPECT_TRUE(QtWidget(*Form1->Memo2)->isVisible());
  EXPECT_FALSE(QtWidget(*Form1->Memo1)->isVisible());
  EXPECT_EQ(Form1->Label1->Caption(), "");

  Click(*Form1->Panel1);
  EXPECT_TRUE(QtWidget(*Form1->Memo1)->isVisible());
  EXPECT_FALSE(QtWidget(*Form1->Memo2)->isVisible());
  EXPECT_EQ(Form1->Memo1->Text(), "Source+URL\r\n");
  EXPECT_EQ(Form1->Memo2->Text(), Terms);
}

TEST_F(MainWindowTest, ClicksInTheTextBoxesSelectAndCopyTheResultArea) {
  Form1->Memo1->SetText("one\r\ntwo\r\n");

  Clipboard()->SetAsText("before");
  Click(*Form1->Memo1);
  EXPECT_EQ(Form1->Memo1->SelText(), "one\r\ntwo\r\n");
  EXPECT_EQ(Clipboard()->AsText(), "one\r\ntwo\r\n");

  // A click on the terms copies the hidden result area, selects nothing in
  // the terms and leaves the status line alone.
  Click(*Form1->Panel3);
  Clipboard()->SetAsText("before");
  Click(*Form1->Memo2);
  EXPECT_EQ(Clipboard()->AsText(), "one\r\ntwo\r\n");
  EXPECT_EQ(Form1->Memo2->SelText(), "");
  EXPECT_EQ(Form1->Label1->Caption(), "");

  Form1->abfEdit1->SetText("http://example.com/");
  QTest::mouseClick(ClickTarget(*Form1->abfEdit1), Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_EQ(Form1->abfEdit1->SelText(), "http://example.com/");
}

TEST_F(MainWindowTest, APanelLooksPressedWhileItsActionRuns) {
  for (TPanel* Panel : {Form1->Panel1, Form1->Panel2, Form1->Panel3, Form1->Panel5}) {
    SCOPED_TRACE(Panel->Caption());
    const TNotifyEvent Action = Panel->OnClick;
    std::vector<std::pair<TBevelCut, TColor>> Seen;
    Panel->OnClick = [&](TObject* Sender) {
      Seen.emplace_back(Panel->BevelOuter(), Panel->Color());
      Action(Sender);
    };

    Click(*Panel);
    EXPECT_EQ(Seen, (std::vector<std::pair<TBevelCut, TColor>>{{bvLowered, clBlue}}));
    EXPECT_EQ(Panel->BevelOuter(), bvRaised);
    EXPECT_EQ(Panel->Color(), clNavy);

    // Released outside, or with another button: the look comes back, no
    // action runs.
    QWidget* Widget = QtWidget(*Panel);
    for (Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton}) {
      QTest::mousePress(Widget, Button);
      EXPECT_EQ(Panel->BevelOuter(), bvLowered);
      EXPECT_EQ(Panel->Color(), clBlue);
      const QPoint At = Button == Qt::LeftButton ? QPoint(-4, -4) : QPoint(5, 5);
      QTest::mouseRelease(Widget, Button, {}, At);
      EXPECT_EQ(Panel->BevelOuter(), bvRaised);
      EXPECT_EQ(Panel->Color(), clNavy);
    }
    EXPECT_EQ(Seen.size(), 1u);
    Panel->OnClick = Action;
  }
}

} // namespace
