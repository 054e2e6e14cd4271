// The main window as a user drives it: real mouse presses on the panels,
// exact texts in the result area and on the clipboard.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/WindowsFixture.h"

namespace {

using MainWindowTest = WindowsTest;

// Lets the countdown move, so that a restart would show in the time left.
void WaitUntilCounting(TTimer& Timer) {
  Driver().PumpUntil(
      [&] {
        const TNativeTimer Native = Driver().NativeTimer(Timer);
        return Native.Left < int(Native.Interval);
      },
      1000);
}

TEST_F(MainWindowTest, StartsWithTheSourceSelectedAndTheStatusEmpty) {
  EXPECT_EQ(Form1->abfEdit1->Text(), "Source URL");
  EXPECT_TRUE(Form1->abfEdit1->Focused());
  EXPECT_EQ(Form1->abfEdit1->SelText(), "Source URL");
  EXPECT_EQ(Form1->Memo1->Text(), "Result\r\n");
  EXPECT_EQ(Form1->Label1->Caption(), "");
  EXPECT_TRUE(Drive().IsShown(*Form1->Memo1));
  EXPECT_FALSE(Drive().IsShown(*Form1->Memo2));
  EXPECT_FALSE(Drive().IsShown(*Form2));

  // The panels are no tab stops: Tab goes from the source box to the text.
  Drive().PressKey(*Form1->abfEdit1, VK_TAB);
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

// Clicks made while a request still works end as they would one after the
// other: each request sees what the one before left, and License, clicked
// last, has the last word on which area shows.
TEST_F(MainWindowTest, ClicksInARowEndAsTheyWouldOneAfterTheOther) {
  auto ClickNow = [](TControl& Control) {
    Driver().ClickAt(Control, Control.Width() / 2, Control.Height() / 2);
  };
  Clipboard()->SetAsText("before");
  Form1->abfEdit1->SetText("a%0D%0Ab");
  ClickNow(*Form1->Panel2);
  Form1->abfEdit1->SetText("x y");
  ClickNow(*Form1->Panel1);
  ClickNow(*Form1->Memo1);
  ClickNow(*Form1->Panel3);
  WaitWhileBusy();

  EXPECT_EQ(Form1->Memo1->Text(), "x+y\r\nb\r\n");
  EXPECT_EQ(Clipboard()->AsText(), "x+y\r\nb\r\n");
  EXPECT_TRUE(Drive().IsShown(*Form1->Memo2));
  EXPECT_FALSE(Drive().IsShown(*Form1->Memo1));
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);
  // The source box kept what was typed after the clicks.
  EXPECT_EQ(Form1->abfEdit1->Text(), "x y");
}

TEST_F(MainWindowTest, AResultWrappedOverSeveralRowsIsReplacedWhole) {
  std::string Long;
  for (int I = 0; I < 40; ++I) {
    Long += "word ";
  }
  Form1->abfEdit1->SetText(Long);
  Click(*Form1->Panel1);
  ASSERT_GT(Drive().RowsOfLine(*Form1->Memo1, 0), 1);

  Form1->abfEdit1->SetText("short");
  Click(*Form1->Panel2);
  EXPECT_EQ(Form1->Memo1->Text(), "short\r\n");
  EXPECT_EQ(Clipboard()->AsText(), "short\r\n");
}

// What the user types and sees: characters are UTF-8 bytes to the codec,
// and a decoded byte that is no UTF-8 shows as its Windows-1252 character.
TEST_F(MainWindowTest, TypedCharactersEncodeAsUtf8AndDecodedBytesShowAsCharacters) {
  // Typed one key at a time, each carrying its character.
  Form1->abfEdit1->SelectAll();
  Drive().TypeText(*Form1->abfEdit1, "caf\xC3\xA9 \xE2\x82\xAC");
  ASSERT_EQ(Drive().ReadText(*Form1->abfEdit1), "caf\xC3\xA9 \xE2\x82\xAC");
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
    EXPECT_EQ(Drive().ReadText(*Form1->Memo1), std::string(R.Shown) + "\r\n");
    // The clipboard carries the characters that the area shows.
    EXPECT_EQ(Drive().ReadClipboard(), std::string(R.Shown) + "\r\n");
  }
}

TEST_F(MainWindowTest, StatusLineClearsOnTheTickAndARequestNeverRestartsTheCountdown) {
  TTimer& Timer = *Form1->Timer1;
  // Counting down since the window was created.
  ASSERT_TRUE(Drive().NativeTimer(Timer).Running);
  EXPECT_EQ(Drive().NativeTimer(Timer).Interval, 3000u);
  WaitUntilCounting(Timer);
  int Left = Drive().NativeTimer(Timer).Left;
  Click(*Form1->Panel1);
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);
  EXPECT_LE(Drive().NativeTimer(Timer).Left, Left);

  Drive().Tick(Timer);
  EXPECT_FALSE(Drive().NativeTimer(Timer).Running);
  EXPECT_EQ(Form1->Label1->Caption(), "");

  // From the stopped state a request starts a countdown; a second one
  // leaves it running on.
  Click(*Form1->Panel2);
  ASSERT_TRUE(Drive().NativeTimer(Timer).Running);
  WaitUntilCounting(Timer);
  Left = Drive().NativeTimer(Timer).Left;
  Click(*Form1->Panel1);
  EXPECT_LE(Drive().NativeTimer(Timer).Left, Left);
  EXPECT_EQ(Form1->Label1->Caption(), StatusText);

  Drive().Tick(Timer);
  EXPECT_FALSE(Drive().NativeTimer(Timer).Running);
  EXPECT_EQ(Form1->Label1->Caption(), "");
}

TEST_F(MainWindowTest, LicenseShowsTheTermsUntilTheNextRequest) {
  const std::string Terms = Form1->Memo2->Text();
  ASSERT_GT(Form1->Memo2->Lines()->Count(), 5);

  Click(*Form1->Panel3);
  EXPECT_TRUE(Drive().IsShown(*Form1->Memo2));
  EXPECT_FALSE(Drive().IsShown(*Form1->Memo1));
  EXPECT_EQ(Form1->Label1->Caption(), "");

  Click(*Form1->Panel1);
  EXPECT_TRUE(Drive().IsShown(*Form1->Memo1));
  EXPECT_FALSE(Drive().IsShown(*Form1->Memo2));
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
  Drive().ClickAt(*Form1->abfEdit1, 30, 10);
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
    for (TMouseButton Button : {mbLeft, mbRight}) {
      Drive().PressAt(*Panel, Panel->Width() / 2, Panel->Height() / 2, Button);
      EXPECT_EQ(Panel->BevelOuter(), bvLowered);
      EXPECT_EQ(Panel->Color(), clBlue);
      if (Button == mbLeft) {
        Drive().ReleaseAt(*Panel, -4, -4, Button);
      } else {
        Drive().ReleaseAt(*Panel, 5, 5, Button);
      }
      EXPECT_EQ(Panel->BevelOuter(), bvRaised);
      EXPECT_EQ(Panel->Color(), clNavy);
    }
    EXPECT_EQ(Seen.size(), 1u);
    Panel->OnClick = Action;
  }
}

} // namespace
