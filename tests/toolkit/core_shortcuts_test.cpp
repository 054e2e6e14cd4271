// Shortcuts as text, and which control a form's shortcut presses.
#include <string>

#include <gtest/gtest.h>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/ShortCuts.h"

namespace {

// Pairs a shortcut with the exact text it writes; each case is checked in both directions, so the
// text form must read back to the same code.
struct TextCase {
  TShortCut ShortCut;
  const char* Text;
};

TEST(ShortCutText, WritesModifiersInMenuOrderAndReadsItBack) {
  const TextCase Cases[] = {
      {scAlt | 'E', "Alt+E"},
      {scCtrl | scShift | 'A', "Ctrl+Shift+A"},
      {scCtrl | scShift | scAlt | VK_RETURN, "Ctrl+Shift+Alt+Enter"},
      {VK_ESCAPE, "Esc"},
      {VK_F1 + 4, "F5"},
      {VK_F1 + 11, "F12"},
      {scShift | VK_TAB, "Shift+Tab"},
      {'7', "7"},
      {scCtrl | VK_SPACE, "Ctrl+Space"},
  };
  for (const TextCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // Modifiers come out as Ctrl, then Shift, then Alt, whatever order the flags are combined in:
    // scCtrl | scShift | scAlt | VK_RETURN writes "Ctrl+Shift+Alt+Enter".
    EXPECT_EQ(ShortCutToText(Case.ShortCut), Case.Text);
    EXPECT_EQ(TextToShortCut(Case.Text), Case.ShortCut);
  }
}

TEST(ShortCutText, ReadsAnyCaseAndOrderAndRefusesWhatNamesNoKey) {
  EXPECT_EQ(TextToShortCut("alt+e"), scAlt | 'E');
  EXPECT_EQ(TextToShortCut("SHIFT+ctrl+f2"), scCtrl | scShift | (VK_F1 + 1));
  EXPECT_EQ(TextToShortCut("esc"), VK_ESCAPE);
  // Each text here names no key: empty, a modifier alone, a trailing plus, an unnamed key, an
  // unknown modifier, a modifier after its key, F13, or a two-letter key; every one gives scNone.
  for (const char* Text : {"", "Alt", "Alt+", "Alt+Pause", "Hyper+E", "E+Alt", "F13", "Alt+EE"}) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(TextToShortCut(Text), scNone);
  }
  // A key code without a name writes nothing, modifiers included.
  EXPECT_EQ(ShortCutToText(scAlt | 0x91), "");
  EXPECT_EQ(ShortCutToText(scNone), "");
}

// A form with two panels in a container panel and one on the form; each
// panel logs its handlers.
class FormShortCuts : public ::testing::Test {
protected:
  // Inner and Second share Alt+E. Inner sits inside Outer, which is added first, so Inner is first
  // in line. Outer itself has no shortcut.
  void SetUp() override {
    Outer = Add(*Form, "Outer", scNone);
    Inner = Add(*Outer, "Inner", scAlt | 'E');
    Second = Add(*Form, "Second", scAlt | 'E');
    Other = Add(*Form, "Other", scAlt | 'D');
  }

  TPanel* Add(TWinControl& Parent, const std::string& Name, TShortCut Key) {
    auto* Panel = new TPanel(Form.get());
    Panel->SetParent(&Parent);
    // 86 by 21 puts the middle at (43, 10) with integer halves (86 / 2 = 43, 21 / 2 = 10), the
    // point the expected logs show.
    Panel->SetBounds(0, 0, 86, 21);
    Panel->SetShortCut(Key);
    // The button is logged as its integer, so the expected "0" in the logs is the button the press
    // uses.
    Panel->OnMouseDown = [this, Name](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
      Log += Name + ".down(" + std::to_string(Button) + "," + std::to_string(X) + "," +
             std::to_string(Y) + ") ";
    };
    Panel->OnClick = [this, Name](TObject*) { Log += Name + ".click "; };
    Panel->OnMouseUp = [this, Name](TObject*, TMouseButton, TShiftState, int, int) {
      Log += Name + ".up ";
    };
    return Panel;
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TPanel* Outer = nullptr;
  TPanel* Inner = nullptr;
  TPanel* Second = nullptr;
  TPanel* Other = nullptr;
  std::string Log;
};

TEST_F(FormShortCuts, PressTheFirstShownControlAsAClickInItsMiddle) {
  EXPECT_TRUE(Form->DoShortCut(scAlt | 'E'));
  EXPECT_EQ(Log, "Inner.down(0,43,10) Inner.click Inner.up ");

  // Hidden, or inside a hidden parent: the next one in line takes it.
  Log.clear();
  Outer->Hide();
  EXPECT_TRUE(Form->DoShortCut(scAlt | 'E'));
  EXPECT_EQ(Log, "Second.down(0,43,10) Second.click Second.up ");

  Log.clear();
  Second->Hide();
  // With both Alt+E panels hidden, nothing takes the key and DoShortCut reports false.
  EXPECT_FALSE(Form->DoShortCut(scAlt | 'E'));
  EXPECT_TRUE(Form->DoShortCut(scAlt | 'D'));
  EXPECT_EQ(Log, "Other.down(0,43,10) Other.click Other.up ");
}

TEST_F(FormShortCuts, KeysThatNoControlHasAreLeftToTheFocusedControl) {
  // Each key differs from Alt+E or Alt+D by key or modifiers, and the form does not close on
  // Escape, so none is handled.
  for (const TShortCut Key : {TShortCut(scNone), TShortCut('E'), TShortCut(scCtrl | 'E'),
                              TShortCut(scAlt | scShift | 'E'), TShortCut(VK_ESCAPE)}) {
    SCOPED_TRACE(ShortCutToText(Key));
    EXPECT_FALSE(Form->DoShortCut(Key));
  }
  EXPECT_EQ(Log, "");
}

TEST_F(FormShortCuts, EscapeClosesOnlyAFormThatClosesOnIt) {
  Form->Show();
  // Before SetCloseOnEscape, Escape is left unhandled and the form stays shown.
  EXPECT_FALSE(Form->DoShortCut(VK_ESCAPE));
  EXPECT_TRUE(Form->Visible());

  Form->SetCloseOnEscape(true);
  EXPECT_TRUE(Form->DoShortCut(VK_ESCAPE));
  EXPECT_FALSE(Form->Visible());
  // Only the plain key: with a modifier it is no Escape.
  Form->Show();
  EXPECT_FALSE(Form->DoShortCut(scShift | VK_ESCAPE));
  EXPECT_TRUE(Form->Visible());
}

} // namespace
