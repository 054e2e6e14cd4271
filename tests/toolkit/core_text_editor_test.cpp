// The neutral editor behind every text view: keys, clicks and edits on the
// scripts people type, with no windowing system. Text is std::u16string;
// every character is 10 pixels wide, and a shaper draws each grapheme
// cluster 10 wide as well, left to right.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ClusterShaper.h"
#include "toolkit/TextEditor.h"

namespace {

struct TRecordingHost : ITextEditorHost<std::u16string> {
  void EditorUpdate() override {}
  void EditorScrolled() override {}
  void EditorCaretMoved() override { ++CaretMoves; }
  void EditorTextChanged(std::size_t From, std::size_t Removed, std::size_t Added) override {
    Changes.push_back({From, Removed, Added});
  }
  void EditorUserSelected() override { ++UserSelections; }
  void EditorCopy(std::size_t From, std::size_t To) override { Copied = {From, To}; }
  std::optional<std::u16string> EditorClipboardText() override { return Clipboard; }
  void EditorContextMenu(double X, double Y) override { MenuAt = {X, Y}; }

  struct TChange {
    std::size_t From, Removed, Added;
  };
  int CaretMoves = 0;
  int UserSelections = 0;
  std::vector<TChange> Changes;
  std::pair<std::size_t, std::size_t> Copied{0, 0};
  std::optional<std::u16string> Clipboard;
  std::optional<std::pair<double, double>> MenuAt;
};

class TextEditorTest : public ::testing::Test {
protected:
  void Make(bool SingleLine, std::u16string Text, double Width = 400) {
    Editor.SetSingleLine(SingleLine);
    Editor.SetShaper(&Shaper);
    Editor.SetFont([](char16_t) { return 10.0; }, 16, 12);
    Editor.SetView({2, 2, Width, 16, Width + 4, 100});
    Editor.SetText(std::move(Text));
  }
  void Keys(std::initializer_list<TShortCut> Pressed) {
    for (const TShortCut Key : Pressed) {
      Editor.Key(Key);
    }
  }

  TClusterShaper Shaper;
  TRecordingHost Host;
  TTextEditor<std::u16string> Editor{Host};
};

constexpr TShortCut Left = VK_LEFT;
constexpr TShortCut Right = VK_RIGHT;
constexpr TShortCut ShiftLeft = VK_LEFT | scShift;
constexpr TShortCut CtrlRight = VK_RIGHT | scCtrl;
constexpr TShortCut CtrlLeft = VK_LEFT | scCtrl;
constexpr TShortCut Home = VK_HOME;
constexpr TShortCut End = VK_END;
constexpr TShortCut Back = VK_BACK;
constexpr TShortCut Del = VK_DELETE;

// The strings a decode can give, and the caret stops a standard text box
// makes in each, in UTF-16 units.
struct TScriptCase {
  const char* Name;
  std::u16string Text;
  std::vector<std::size_t> Stops;
};

const std::vector<TScriptCase>& ScriptCases() {
  static const std::vector<TScriptCase> Cases = {
      {"emoji", u"a😀b", {0, 1, 3, 4}},
      {"ZWJ family", u"👨‍👩‍👧x", {0, 8, 9}},
      {"flag pair", u"🇫🇷🇩🇪", {0, 4, 8}},
      {"Arabic", u"مرحبا", {0, 1, 2, 3, 4, 5}},
      {"Hebrew with points", u"שָׁלוֹם", {0, 3, 4, 6, 7}},
      {"Devanagari", u"नमस्ते", {0, 1, 2, 4, 6}},
      {"Thai", u"สวัสดี", {0, 1, 3, 4, 6}},
      {"e and a combining acute", u"e\u0301x", {0, 2, 3}},
      {"CJK", u"漢字", {0, 1, 2}},
      {"mixed bidi", u"abc مرحبا 1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"CR LF in a one-line box", u"a\r\nb", {0, 1, 3, 4}},
  };
  return Cases;
}

TEST_F(TextEditorTest, RightAndLeftStopAtEveryClusterAndNowhereElse) {
  for (const TScriptCase& Case : ScriptCases()) {
    SCOPED_TRACE(Case.Name);
    Make(true, Case.Text);
    Keys({Home});
    std::vector<std::size_t> Forward{Editor.Caret()};
    for (std::size_t I = 0; I + 1 < Case.Stops.size(); ++I) {
      Keys({Right});
      Forward.push_back(Editor.Caret());
    }
    EXPECT_EQ(Forward, Case.Stops);
    std::vector<std::size_t> Back{Editor.Caret()};
    for (std::size_t I = 0; I + 1 < Case.Stops.size(); ++I) {
      Keys({Left});
      Back.insert(Back.begin(), Editor.Caret());
    }
    EXPECT_EQ(Back, Case.Stops);
  }
}

TEST_F(TextEditorTest, ClicksLandOnClusterStopsAndDeleteTakesAWholeCluster) {
  for (const TScriptCase& Case : ScriptCases()) {
    SCOPED_TRACE(Case.Name);
    Make(true, Case.Text);
    // A click just right of a stop lands on it.
    for (const std::size_t Stop : Case.Stops) {
      const double X = Editor.CharBox(Stop).Left + 3;
      Editor.MouseDown(X, 5, false, 1);
      Editor.MouseUp(X, 5);
      EXPECT_EQ(Editor.Caret(), Stop);
    }
    Keys({Home, Del});
    EXPECT_EQ(Editor.Text(), Case.Text.substr(Case.Stops[1]));
  }
}

TEST_F(TextEditorTest, BackspaceTakesOneCodePointNeverHalfAPair) {
  const struct {
    const char* Name;
    std::u16string Text;
    std::u16string Left;
  } Cases[] = {
      {"emoji", u"a😀", u"a"},
      {"mark after its letter", u"e\u0301", u"e"},
      {"family: the last member", u"👨‍👩‍👧", u"👨‍👩‍"},
      {"flag: one indicator", u"🇫🇷", u"🇫"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Make(true, Case.Text);
    Keys({End, Back});
    EXPECT_EQ(Editor.Text(), Case.Left);
  }
}

TEST_F(TextEditorTest, WordStepsAndDoubleClickStopAtPunctuationAsTextBoxesDo) {
  Make(true, u"foo-bar/baz.qux?a=1  end");
  Keys({Home});
  std::vector<std::size_t> Stops;
  for (int I = 0; I < 12; ++I) {
    Keys({CtrlRight});
    Stops.push_back(Editor.Caret());
  }
  EXPECT_EQ(Stops, (std::vector<std::size_t>{3, 4, 7, 8, 11, 12, 15, 16, 17, 18, 21, 24}));
  Keys({CtrlLeft, CtrlLeft});
  EXPECT_EQ(Editor.Caret(), 18u);

  // A double-click on "baz" selects it; on a blank, the word before and
  // the blanks up to the click.
  Editor.MouseDown(2 + 9 * 10 + 3, 5, false, 2);
  EXPECT_EQ(Editor.SelStart(), 8u);
  EXPECT_EQ(Editor.SelEnd(), 11u);
  Editor.MouseUp(2 + 9 * 10 + 3, 5);
  Editor.MouseDown(2 + 20 * 10 + 3, 5, false, 2);
  EXPECT_EQ(Editor.SelStart(), 18u);
  EXPECT_EQ(Editor.SelEnd(), 20u);
}

TEST_F(TextEditorTest, ATripleClickSelectsTheLineOfATextAreaAndAllOfABox) {
  Make(false, u"one two\nthree four\nfive");
  TClickCounter Counter;
  int Clicks = 0;
  for (std::uint64_t Time : {1000, 1200, 1400}) {
    Clicks = Counter.Press(30, 16 + 5, Time, 400);
    Editor.MouseDown(30, 2 + 16 + 5, false, Clicks);
    Editor.MouseUp(30, 2 + 16 + 5);
  }
  EXPECT_EQ(Clicks, 3);
  EXPECT_EQ(Editor.SelStart(), 8u);
  EXPECT_EQ(Editor.SelEnd(), 18u);
  EXPECT_GE(Host.UserSelections, 1);
  // Slow presses are single clicks again.
  EXPECT_EQ(Counter.Press(30, 21, 3000, 400), 1);

  Make(true, u"one two");
  Editor.MouseDown(30, 5, false, 3);
  EXPECT_EQ(Editor.SelStart(), 0u);
  EXPECT_EQ(Editor.SelEnd(), 7u);
}

TEST_F(TextEditorTest, UpAndDownKeepTheirColumnAcrossShortRows) {
  Make(false, u"abcdefgh\nab\nabcdefgh");
  Keys({VK_END, VK_DOWN});
  EXPECT_EQ(Editor.Caret(), 11u);
  Keys({VK_DOWN});
  EXPECT_EQ(Editor.Caret(), 20u);
  Keys({VK_UP | scShift});
  EXPECT_EQ(Editor.Caret(), 11u);
  EXPECT_EQ(Editor.Anchor(), 20u);
}

TEST_F(TextEditorTest, TypingJoinsOneUndoStepAndReplacingASelectionIsItsOwn) {
  Make(false, u"hello");
  Keys({VK_END});
  Editor.Type(u" ");
  Editor.Type(u"w");
  Editor.Type(u"o");
  Keys({ShiftLeft, ShiftLeft});
  Editor.Type(u"X");
  EXPECT_EQ(Editor.Text(), u"hello X");
  Keys({'Z' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"hello wo");
  Keys({'Z' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"hello");
  Keys({'Y' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"hello wo");
  EXPECT_FALSE(Editor.Type(u"\t"));
}

TEST_F(TextEditorTest, ClipboardKeysAndPasteNormaliseLineBreaksOfAnArea) {
  Make(false, u"ab");
  Host.Clipboard = u"1\r\n2\r3\u20284\u20295";
  Keys({VK_END, 'V' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"ab1\n2\n3\n4\n5");
  Keys({ShiftLeft, ShiftLeft, 'C' | scCtrl});
  EXPECT_EQ(Host.Copied, std::make_pair(std::size_t(9), std::size_t(11)));
  Keys({'X' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"ab1\n2\n3\n4");

  // A one-line box keeps what it is given; a read-only area pastes nothing.
  Make(true, u"");
  Host.Clipboard = u"a\r\nb";
  Keys({VK_INSERT | scShift});
  EXPECT_EQ(Editor.Text(), u"a\r\nb");
  Make(false, u"x");
  Editor.SetReadOnly(true);
  Keys({'V' | scCtrl, Back, VK_RETURN});
  EXPECT_EQ(Editor.Text(), u"x");
}

TEST_F(TextEditorTest, EnterBreaksALineOnlyInAnAreaThatWantsReturns) {
  Make(true, u"a");
  EXPECT_FALSE(Editor.Key(VK_RETURN));
  Make(false, u"a");
  Editor.SetWantReturns(false);
  EXPECT_FALSE(Editor.Key(VK_RETURN));
  Editor.SetWantReturns(true);
  EXPECT_TRUE(Editor.Key(VK_RETURN));
  EXPECT_EQ(Editor.Text(), u"\na");
  // Tab is the window's: it moves the focus.
  EXPECT_FALSE(Editor.Key(VK_TAB));
}

TEST_F(TextEditorTest, TheMenuOffersWhatCanActAndRunsItsCommands) {
  Make(false, u"abc");
  Editor.SelectAll();
  auto Enabled = [&](bool Clipboard) {
    std::vector<TEditCommand> On;
    for (const TEditMenuItem& Item : EditMenu(Editor.MenuState(Clipboard), true)) {
      if (Item.Enabled) {
        On.push_back(Item.Command);
      }
    }
    return On;
  };
  EXPECT_EQ(Enabled(true), (std::vector{TEditCommand::Cut, TEditCommand::Copy, TEditCommand::Paste,
                                        TEditCommand::Delete}));
  Editor.Execute(TEditCommand::Delete);
  EXPECT_EQ(Editor.Text(), u"");
  EXPECT_EQ(Enabled(false), (std::vector{TEditCommand::Undo}));
  Editor.Execute(TEditCommand::Undo);
  EXPECT_EQ(Editor.Text(), u"abc");
  Host.Clipboard = u"z";
  Editor.Execute(TEditCommand::Paste);
  EXPECT_EQ(Editor.Text(), u"abcz");

  // Read-only: Copy and Select All only, where the platform hides the rest.
  Editor.SetReadOnly(true);
  std::vector<TEditCommand> Shown;
  for (const TEditMenuItem& Item : EditMenu(Editor.MenuState(true), true)) {
    Shown.push_back(Item.Command);
  }
  EXPECT_EQ(Shown, (std::vector{TEditCommand::Copy, TEditCommand::None, TEditCommand::SelectAll}));
  EXPECT_EQ(EditMenu(Editor.MenuState(true), false).size(), 9u);

  Keys({VK_APPS});
  EXPECT_TRUE(Host.MenuAt.has_value());
  Host.MenuAt.reset();
  Keys({VK_F10 | scShift});
  EXPECT_TRUE(Host.MenuAt.has_value());
}

TEST_F(TextEditorTest, ACompositionShowsInPlaceAndOnlyItsCommitIsAnEdit) {
  Make(true, u"ab");
  Keys({Left});
  Editor.SetComposition(u"ni", 2);
  EXPECT_EQ(Editor.Text(), u"anib");
  EXPECT_EQ(Editor.Caret(), 3u);
  std::vector<TEditorPaintRow> Plan;
  Editor.PaintPlan(0, 0, 500, 100, true, Plan);
  ASSERT_EQ(Plan.size(), 1u);
  ASSERT_EQ(Plan[0].Composition.size(), 1u);
  EXPECT_DOUBLE_EQ(Plan[0].Composition[0].Left, 12);
  EXPECT_DOUBLE_EQ(Plan[0].Composition[0].Right, 32);
  Editor.SetComposition(u"你", 1);
  EXPECT_EQ(Editor.Text(), u"a你b");
  // The method replaces the "a" before the caret with its commit.
  Editor.Commit(u"好", -1, 1);
  EXPECT_EQ(Editor.Text(), u"好b");
  EXPECT_FALSE(Editor.Composing());
  Keys({'Z' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"ab");
}

TEST_F(TextEditorTest, EditingOrMovingElsewhereDropsAnUncommittedComposition) {
  Make(true, u"abc");
  Editor.Type(u"x");
  Keys({Left});
  Editor.SetComposition(u"ni", 2);
  EXPECT_EQ(Editor.Text(), u"abcnix");
  // A click elsewhere: the composition goes, the click lands.
  Editor.MouseDown(Editor.CharBox(1).Left + 3, 5, false, 1);
  EXPECT_EQ(Editor.Text(), u"abcx");
  EXPECT_FALSE(Editor.Composing());
  // Undo knows nothing of it: it takes back the typed "x".
  Keys({'Z' | scCtrl});
  EXPECT_EQ(Editor.Text(), u"abc");
  // A delete while composing deletes in the text without the composition.
  Keys({End});
  Editor.SetComposition(u"ni", 2);
  Keys({Home, Del});
  EXPECT_EQ(Editor.Text(), u"bc");
  // The text round the caret never splits a pair, nor drops a lone half.
  Make(true, u"a\U0001F600b\xD83D");
  Keys({End});
  EXPECT_EQ(Editor.Surrounding(2).Text, u"b\xD83D");
  Keys({Home, Right});
  EXPECT_EQ(Editor.Surrounding(1).Text, u"a");
  EXPECT_EQ(Editor.Surrounding(2).Text, u"a\U0001F600");
}

TEST_F(TextEditorTest, DroppingTheSelectionMovesItAsOneStepBackEach) {
  Make(false, u"one two three");
  Editor.SetSelection(4, 8);
  EXPECT_TRUE(Editor.MouseDown(2 + 5 * 10 + 3, 5, false, 1));
  Editor.DragStarted();
  Editor.Drop(13, Editor.SelectedText(), true);
  EXPECT_EQ(Editor.Text(), u"one threetwo ");
  EXPECT_EQ(Editor.SelectedText(), u"two ");
  // Onto itself: nothing moves.
  Editor.Drop(10, Editor.SelectedText(), true);
  EXPECT_EQ(Editor.Text(), u"one threetwo ");
  // A release inside the selection without a drag places the caret.
  EXPECT_TRUE(Editor.MouseDown(2 + 10 * 10 + 3, 5, false, 1));
  Editor.MouseUp(2 + 10 * 10 + 3, 5);
  EXPECT_FALSE(Editor.HasSelection());
}

TEST_F(TextEditorTest, ReplacingTheFirstLineKeepsTheRestAndCannotBeUndone) {
  Make(false, u"Result\ntyped");
  Editor.ReplaceLine(0, "a\r\nb\xE9");
  EXPECT_EQ(Editor.Text(), u"a\nbé\ntyped");
  EXPECT_FALSE(Editor.CanUndo());
  ASSERT_FALSE(Host.Changes.empty());
  EXPECT_EQ(Host.Changes.back().From, 0u);
  EXPECT_EQ(Host.Changes.back().Removed, 6u);
  EXPECT_EQ(Host.Changes.back().Added, 4u);
  EXPECT_EQ(Editor.RowsOfLine(2), 1u);
}

// A view as the tests of work made elsewhere set both of theirs up: 10 wide
// characters, 400 wide, the text given.
void SetUpAlike(TTextEditor<std::u16string>& E, const ITextShaper& Shaper, bool SingleLine,
                const std::u16string& Text) {
  E.SetSingleLine(SingleLine);
  E.SetShaper(&Shaper);
  E.SetFont([](char16_t) { return 10.0; }, 16, 12);
  E.SetView({2, 2, 400, 16, 404, 100});
  E.SetText(Text);
}

// Two views that end alike: text, selection and rows.
void ExpectAlike(const TTextEditor<std::u16string>& Editor,
                 const TTextEditor<std::u16string>& Reference) {
  EXPECT_EQ(Editor.Text(), Reference.Text());
  EXPECT_EQ(Editor.Anchor(), Reference.Anchor());
  EXPECT_EQ(Editor.Caret(), Reference.Caret());
  ASSERT_EQ(Editor.RowCount(), Reference.RowCount());
  for (std::size_t Row = 0; Row < Editor.RowCount(); ++Row) {
    EXPECT_EQ(Editor.RowStart(Row), Reference.RowStart(Row));
    EXPECT_DOUBLE_EQ(Editor.XInRow(Row, Editor.RowEnd(Row)),
                     Reference.XInRow(Row, Reference.RowEnd(Row)));
  }
}

// A line made on another thread and put in later gives what ReplaceLine
// gives on the text as it is at the put: text, caret, rows and the bytes
// a copy of the whole text takes.
TEST_F(TextEditorTest, ALinePreparedElsewhereEndsAsReplaceLineOnTheTextAtThePut) {
  struct Row {
    const char* Name;
    std::u16string Before;
    int Index;
    std::string Line;
    // Done to both editors between the prepare and the put.
    std::function<void(TTextEditor<std::u16string>&)> Meanwhile;
    bool Kept; // the prepared text and rows were taken
  };
  std::string Long;
  for (int I = 0; I < 30; ++I) {
    Long += "ab cd ";
  }
  const Row Rows[] = {
      {"wrapped ASCII", u"Result\ntyped", 0, Long, nullptr, true},
      {"bytes of no UTF-8", u"Result\n", 0, "a\r\nb\xE9 caf\xC3\xA9", nullptr, true},
      {"shaped script", u"Result\n", 0, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 x", nullptr,
       true},
      {"lone CR", u"Result\n", 0, "x\ry", nullptr, true},
      {"middle line", u"one\ntwo\nthree", 1, "2", nullptr, true},
      {"no such line", u"one", 3, "x", nullptr, false},
      {"text changed meanwhile", u"Result\n", 0, Long,
       [](TTextEditor<std::u16string>& E) { E.SetText(u"other\nlines"); }, false},
      {"width changed meanwhile", u"Result\n", 0, Long,
       [](TTextEditor<std::u16string>& E) {
         E.SetView({2, 2, 250, 16, 254, 100});
       },
       false},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TRecordingHost OtherHost;
    TTextEditor<std::u16string> Reference{OtherHost};
    for (TTextEditor<std::u16string>* E : {&Editor, &Reference}) {
      SetUpAlike(*E, Shaper, false, R.Before);
      E->SetSelection(1, E->Size());
    }
    TLinePut<std::u16string> Put = Editor.PrepareLine(R.Index);
    std::thread Worker([&Put, Line = R.Line] { Put.Fill(Line); });
    Worker.join();
    if (R.Meanwhile) {
      R.Meanwhile(Editor);
      R.Meanwhile(Reference);
    }
    Editor.PutLine(std::move(Put));
    Reference.ReplaceLine(R.Index, R.Line);

    ExpectAlike(Editor, Reference);
    EXPECT_FALSE(Editor.CanUndo());
    if (R.Kept) {
      ASSERT_NE(Editor.BytesOf(0, Editor.Size()), nullptr);
      EXPECT_EQ(*Editor.BytesOf(0, Editor.Size()), LinesToText(Editor.Chars()));
      // Only the whole text has them.
      EXPECT_EQ(Editor.BytesOf(0, Editor.Size() - 1), nullptr);
    } else {
      EXPECT_EQ(Editor.BytesOf(0, Editor.Size()), nullptr);
    }
    // Any later change forgets the bytes.
    Editor.SelectAll();
    Editor.Type(u"t");
    EXPECT_EQ(Editor.BytesOf(0, Editor.Size()), nullptr);
  }
}

// A paste made ready on another thread and put in later gives what a paste
// on the spot gives at the put: text, caret, rows, and one step to undo.
TEST_F(TextEditorTest, APastePreparedElsewhereEndsAsAPasteAtThePut) {
  struct Row {
    const char* Name;
    bool SingleLine;
    std::u16string Before;
    std::u16string Pasted;
    // The selection at the prepare (the whole text when From > To).
    std::size_t From;
    std::size_t To;
    // Done to both editors between the prepare and the put.
    std::function<void(TTextEditor<std::u16string>&)> Meanwhile;
  };
  // Rows that wrap, and line breaks of every kind.
  std::u16string Long;
  for (int I = 0; I < 30; ++I) {
    Long += I % 10 == 9 ? u"ab\r\ncd\ref\u2028" : u"ab cd ef ";
  }
  const Row Rows[] = {
      {"over a whole box", true, u"source", Long, 1, 0, nullptr},
      {"over a whole area, its breaks made its own", false, u"a\nb", Long, 1, 0, nullptr},
      {"into a part", false, u"one two", Long, 3, 4, nullptr},
      {"shaped script", false, u"x", u"\u0645\u0631\u062D\u0628\u0627 x\r", 1, 0, nullptr},
      {"selection changed meanwhile", false, u"one two", Long, 1, 0,
       [](TTextEditor<std::u16string>& E) { E.SetSelection(2, 5); }},
      {"text changed meanwhile", false, u"one two", Long, 1, 0,
       [](TTextEditor<std::u16string>& E) {
         E.SetText(u"other");
         E.SelectAll();
       }},
      {"width changed meanwhile", false, u"one two", Long, 1, 0,
       [](TTextEditor<std::u16string>& E) {
         E.SetView({2, 2, 250, 16, 254, 100});
       }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TRecordingHost OtherHost;
    TTextEditor<std::u16string> Reference{OtherHost};
    for (TTextEditor<std::u16string>* E : {&Editor, &Reference}) {
      SetUpAlike(*E, Shaper, R.SingleLine, R.Before);
      E->ClearUndo();
      if (R.From > R.To) {
        E->SelectAll();
      } else {
        E->SetSelection(R.From, R.To);
      }
    }
    TPastePut<std::u16string> Put = Editor.PreparePaste();
    std::thread Worker([&Put, Pasted = R.Pasted] { Put.Fill(Pasted); });
    Worker.join();
    if (R.Meanwhile) {
      R.Meanwhile(Editor);
      R.Meanwhile(Reference);
    }
    Editor.PutPaste(std::move(Put));
    Reference.Paste(R.Pasted);

    ExpectAlike(Editor, Reference);
    Editor.Undo();
    Reference.Undo();
    EXPECT_EQ(Editor.Text(), Reference.Text());
    EXPECT_EQ(Editor.RowCount(), Reference.RowCount());
  }
}

TEST_F(TextEditorTest, ASelectionIsPaintedOverTheSameShapedRowItCovers) {
  Make(true, u"ab مرحبا");
  Editor.SetSelection(1, 5);
  std::vector<TEditorPaintRow> Plan;
  Editor.PaintPlan(0, 0, 500, 100, true, Plan);
  ASSERT_EQ(Plan.size(), 1u);
  // Shaped whole, whatever the selection: the shaper saw the whole row.
  ASSERT_NE(Plan[0].Shaped, nullptr);
  EXPECT_EQ(Plan[0].First, 0u);
  EXPECT_EQ(Plan[0].Last, 8u);
  ASSERT_EQ(Plan[0].Selection.size(), 1u);
  EXPECT_DOUBLE_EQ(Plan[0].Selection[0].Left, 12);
  EXPECT_DOUBLE_EQ(Plan[0].Selection[0].Right, 52);
  // Latin alone takes the fast path.
  Make(true, u"plain");
  Editor.PaintPlan(0, 0, 500, 100, true, Plan);
  EXPECT_EQ(Plan[0].Shaped, nullptr);
  // Marks of fallback fonts make the rows taller.
  Make(false, u"नमस्ते");
  EXPECT_DOUBLE_EQ(Editor.RowHeight(), 18);
}

// Every boundary of Unicode's own grapheme break test.
TEST(GraphemeBreaksTest, MatchUnicodesTestFile) {
  std::ifstream File("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(File) << "unicode-data is installed by scripts/setup test";
  std::string Line;
  int Checked = 0;
  while (std::getline(File, Line)) {
    Line = Line.substr(0, Line.find('#'));
    std::istringstream Fields(Line);
    std::u16string Text;
    std::vector<bool> Breaks;
    std::string Field;
    while (Fields >> Field) {
      if (Field == "\xC3\xB7" || Field == "\xC3\x97") {
        Breaks.push_back(Field == "\xC3\xB7");
        continue;
      }
      const auto Code = static_cast<char32_t>(std::stoul(Field, nullptr, 16));
      if (Code >= 0x10000) {
        Text += char16_t(0xD800 + ((Code - 0x10000) >> 10));
        Text += char16_t(0xDC00 + ((Code - 0x10000) & 0x3FF));
        Breaks.push_back(false);
      } else {
        Text += char16_t(Code);
      }
    }
    if (Text.empty()) {
      continue;
    }
    // Breaks has one entry per unit boundary, the inside of a pair false.
    std::vector<bool> Found;
    for (std::size_t Pos = 0; Pos <= Text.size(); ++Pos) {
      Found.push_back(IsGraphemeBoundary(Text, Pos));
    }
    // A lone surrogate in the file is its own cluster; the test pairs
    // only real pairs, as built above.
    EXPECT_EQ(Found, Breaks) << Line;
    ++Checked;
  }
  EXPECT_GT(Checked, 500);
}

} // namespace
