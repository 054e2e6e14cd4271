// Editing as a user meets it, the same on every backend: where a click and
// a double-click land, caret steps over whole clusters, what Ctrl+C in a
// text area gives, and rows that keep their pixels while the caret moves.

#include <string>

#include "tests/toolkit/TextContractFixture.h"
#include "toolkit/StdCtrls.h"

namespace {

using TextEditingContractTest = TextContractFixture;

TEST_F(TextEditingContractTest, ADoubleClickSelectsTheWordBetweenPunctuation) {
  Edit->SetText("foo-bar/baz.qux?a=1");
  const struct {
    int Pos;
    std::pair<int, int> Word;
  } Cases[] = {{9, {8, 11}}, {1, {0, 3}}, {13, {12, 15}}, {3, {3, 4}}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Pos);
    const TPoint At = Drive().CharPoint(*Edit, Case.Pos);
    Drive().DoubleClickAt(*Edit, At.X + 2, At.Y);
    Drive().PumpMessages(0);
    EXPECT_EQ(Drive().SelectionOf(*Edit), Case.Word);
  }
}

TEST_F(TextEditingContractTest, ClicksAndArrowsStopOnlyBetweenClusters) {
  // "a", a family of three joined by ZWJ, a flag, "e" with an acute.
  Edit->SetText("a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
                "e\xCC\x81");
  Drive().PressKey(*Edit, VK_HOME);
  std::vector<int> Stops;
  for (int I = 0; I < 4; ++I) {
    Drive().PressKey(*Edit, VK_RIGHT | scShift);
    Stops.push_back(Drive().SelectionOf(*Edit).second);
  }
  EXPECT_EQ(Stops, (std::vector<int>{1, 9, 13, 15}));
  // A click in the middle of the family lands at one of its edges.
  const TPoint Start = Drive().CharPoint(*Edit, 1);
  const TPoint End = Drive().CharPoint(*Edit, 9);
  Drive().ClickAt(*Edit, (Start.X + End.X) / 2, Start.Y);
  const std::pair<int, int> Caret = Drive().SelectionOf(*Edit);
  EXPECT_EQ(Caret.first, Caret.second);
  EXPECT_TRUE(Caret.first == 1 || Caret.first == 9) << Caret.first;
}

TEST_F(TextEditingContractTest, CtrlCInATextAreaGivesCrLfAndTheSymbolsBytes) {
  Memo->SetText("a\r\nb\rc\nd");
  Memo->SetFocus();
  Drive().PumpMessages(0);
  Drive().PressKey(*Memo, 'A' | scCtrl);
  Drive().PressKey(*Memo, 'C' | scCtrl);
  EXPECT_EQ(Drive().ReadClipboard(), "a\r\nb\rc\nd");
}

TEST_F(TextEditingContractTest, ARowKeepsItsPixelsWhileTheCaretMovesInsideIt) {
  Edit->SetText(
      "abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 123 def \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
  // Read-only: no caret is drawn, so the row alone is compared.
  Edit->SetReadOnly(true);
  Edit->SetFocus();
  Drive().PressKey(*Edit, VK_HOME);
  const TBitmap Before = Drive().GrabPixels(*Form);
  for (int I = 0; I < 10; ++I) {
    Drive().PressKey(*Edit, VK_RIGHT);
    EXPECT_TRUE(Drive().GrabPixels(*Form).Pixels() == Before.Pixels()) << "after " << I + 1;
  }
}

} // namespace
