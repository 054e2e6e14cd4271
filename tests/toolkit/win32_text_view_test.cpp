// The Win32 edit box and text area, our own text view: a line of megabytes
// wraps and scrolls to its end, the mouse and keys select, copy, type and
// undo, and the standard EDIT messages count a line break as CR LF.

#include <string>
#include <vector>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"

namespace {

using Win32TextViewTest = ContractFixture;

// A key pressed with Ctrl and Shift as given: the view reads them from the
// thread's keyboard state, as it would for a real key.
void PressKey(TWinControl& Control, WPARAM Key, bool Ctrl = false, bool Shift = false) {
  BYTE Keys[256]{};
  GetKeyboardState(Keys);
  BYTE Pressed[256];
  std::copy(std::begin(Keys), std::end(Keys), std::begin(Pressed));
  Pressed[VK_CONTROL] = Ctrl ? 0x80 : 0;
  Pressed[VK_SHIFT] = Shift ? 0x80 : 0;
  SetKeyboardState(Pressed);
  SendMessageW(Win32Handle(Control), WM_KEYDOWN, Key, 1);
  SetKeyboardState(Keys);
}

void Select(TWinControl& Control, int Start, int End) {
  SendMessageW(Win32Handle(Control), EM_SETSEL, WPARAM(Start), LPARAM(End));
}

// Pixels of Colour inside Control's place on the form.
int CountColour(const TBitmap& Shot, const TControl& Control, TColor Colour) {
  int Count = 0;
  for (int Y = Control.Top(); Y < Control.Top() + Control.Height(); ++Y) {
    for (int X = Control.Left(); X < Control.Left() + Control.Width(); ++X) {
      Count += Shot.PixelColor(X, Y) == Colour ? 1 : 0;
    }
  }
  return Count;
}

TEST_F(Win32TextViewTest, AMegabyteLineWrapsAndScrollsToItsLastRow) {
  TForm& Form = NewForm();
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  Memo.SetScrollBars(ssVertical);
  Memo.SetHideSelection(false);
  Memo.SetColor(clWhite);
  ASSERT_TRUE(Drive().ShowActive(Form));
  const std::string Line(2000000, 'a');
  Memo.SetText(Line);
  HWND Window = Win32Handle(Memo);
  // Thousands of rows of one line without a blank.
  EXPECT_GT(SendMessageW(Window, EM_GETLINECOUNT, 0, 0), 5000);
  // The last character selected: its highlight shows only at the end.
  Select(Memo, int(Line.size()) - 1, int(Line.size()));
  const TColor Highlight = TColor(GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(CountColour(Drive().GrabPixels(Form), Memo, Highlight), 0);
  SendMessageW(Window, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_GT(CountColour(Drive().GrabPixels(Form), Memo, Highlight), 10);
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Window, SB_VERT, &Info);
  EXPECT_GT(Info.nPos, 0);
  EXPECT_EQ(Info.nPos + int(Info.nPage) - 1, Info.nMax);
  EXPECT_EQ(Memo.Text(), Line);
}

TEST_F(Win32TextViewTest, AScrollBarAskedForStaysWhileTheTextFits) {
  TForm& Form = NewForm();
  const struct {
    TScrollStyle Bars;
    bool Vertical;
    bool Horizontal;
  } Rows[] = {{ssVertical, true, false}, {ssNone, false, false}, {ssBoth, true, true}};
  int Left = 5;
  for (const auto& Row : Rows) {
    auto& Memo = Add<TMemo>(Form, Left, 30, 140, 71);
    Left += 150;
    Memo.SetText("short");
    Memo.SetColor(clWhite);
    Memo.SetScrollBars(Row.Bars);
    ASSERT_TRUE(Drive().ShowActive(Form));
    // The bar is drawn, not only its room kept.
    const TBitmap Shot = Drive().GrabPixels(Form);
    EXPECT_EQ(Shot.PixelColor(Memo.Left() + 140 - 10, 30 + 35) != clWhite, Row.Vertical)
        << int(Row.Bars);
    RECT Outer{};
    RECT Client{};
    GetWindowRect(Win32Handle(Memo), &Outer);
    GetClientRect(Win32Handle(Memo), &Client);
    const int Edges = 2 * GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(Outer.right - Outer.left - Client.right,
              Edges + (Row.Vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0))
        << int(Row.Bars);
    EXPECT_EQ(Outer.bottom - Outer.top - Client.bottom,
              Edges + (Row.Horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0))
        << int(Row.Bars);
  }
}

TEST_F(Win32TextViewTest, TheMouseSelectsAndCtrlCCopiesTheSelection) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  Edit.SetText("alpha beta gamma");
  Memo.SetText("alpha beta\r\ngamma\r\n");
  ASSERT_TRUE(Drive().ShowActive(Form));

  // Dragged from the left edge past the end of the text: all of it.
  Drive().PressAt(Edit, 1, 10, mbLeft);
  SendMessageW(Win32Handle(Edit), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(440, 10));
  Drive().ReleaseAt(Edit, 440, 10, mbLeft);
  Clipboard()->SetAsText("before");
  PressKey(Edit, 'C', true);
  EXPECT_EQ(Clipboard()->AsText(), "alpha beta gamma");

  // A double click takes the word and the blank after it.
  Drive().DoubleClickAt(Memo, 3, 8);
  EXPECT_EQ(Memo.SelText(), "alpha ");
  PressKey(Memo, 'C', true);
  EXPECT_EQ(Clipboard()->AsText(), "alpha ");

  // The line breaks go out as CR LF.
  PressKey(Memo, 'A', true);
  PressKey(Memo, 'C', true);
  EXPECT_EQ(Clipboard()->AsText(), "alpha beta\r\ngamma\r\n");
  // Shift+Left takes one character off the end of the selection.
  PressKey(Memo, VK_LEFT, false, true);
  EXPECT_EQ(Memo.SelText(), "alpha beta\r\ngamma");
}

TEST_F(Win32TextViewTest, TypingIsUndoneAndRedoneButAReplacedLineIsNot) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  ASSERT_TRUE(Drive().ShowActive(Form));
  Edit.SetText("abc");
  Drive().TypeText(Edit, "de");
  SendMessageW(Win32Handle(Edit), WM_CHAR, L'\b', 1);
  EXPECT_EQ(Edit.Text(), "abcd");
  const struct {
    bool Redo;
    const char* Text;
  } Steps[] = {{false, "abcde"}, {false, "abc"}, {false, "abc"}, {true, "abcde"}, {true, "abcd"}};
  for (const auto& Step : Steps) {
    PressKey(Edit, Step.Redo ? 'Y' : 'Z', true);
    EXPECT_EQ(Edit.Text(), Step.Text);
  }

  Memo.SetText("first\r\nsecond\r\n");
  Drive().TypeText(Memo, "x");
  Memo.Lines()->Put(1, "put");
  EXPECT_EQ(Memo.Text(), "xfirst\r\nput\r\n");
  PressKey(Memo, 'Z', true);
  EXPECT_EQ(Memo.Text(), "xfirst\r\nput\r\n");

  // A character beyond the first plane, typed as its two halves, goes in
  // and out whole.
  Edit.SetText("a");
  SendMessageW(Win32Handle(Edit), WM_CHAR, 0xD83D, 1);
  EXPECT_EQ(Edit.Text(), "a");
  SendMessageW(Win32Handle(Edit), WM_CHAR, 0xDE00, 1);
  EXPECT_EQ(Drive().ReadText(Edit), "a\xF0\x9F\x98\x80");
  SendMessageW(Win32Handle(Edit), WM_CHAR, L'\b', 1);
  EXPECT_EQ(Edit.Text(), "a");

  Memo.SetReadOnly(true);
  Drive().TypeText(Memo, "y");
  SendMessageW(Win32Handle(Memo), WM_CHAR, L'\b', 1);
  PressKey(Memo, VK_DELETE);
  EXPECT_EQ(Memo.Text(), "xfirst\r\nput\r\n");
}

TEST_F(Win32TextViewTest, EnterBreaksALineOnlyWhereTheAreaWantsReturns) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  ASSERT_TRUE(Drive().ShowActive(Form));
  // The key as the system posts it: the dialog keys see it first.
  auto Enter = [](TWinControl& Control) {
    Control.SetFocus();
    PostMessageW(Win32Handle(Control), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(Win32Handle(Control), WM_KEYUP, VK_RETURN, 0xC0000001);
    Drive().PumpMessages(100);
  };
  const struct {
    TCustomEdit* Control;
    bool WantReturns;
    const char* After;
  } Rows[] = {{&Memo, true, "ab\r\n"}, {&Memo, false, "ab"}, {&Edit, false, "ab"}};
  for (const auto& Row : Rows) {
    Memo.SetWantReturns(Row.WantReturns);
    Row.Control->SetText("ab");
    Select(*Row.Control, 2, 2);
    Enter(*Row.Control);
    EXPECT_EQ(Row.Control->Text(), Row.After) << Row.WantReturns;
  }
}

TEST_F(Win32TextViewTest, TabLeavesTheEditBoxToo) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  Edit.SetTabStop(true);
  Memo.SetTabStop(true);
  ASSERT_TRUE(Drive().ShowActive(Form));
  Edit.SetText("text");
  Edit.SetFocus();
  PostMessageW(Win32Handle(Edit), WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(Win32Handle(Edit), WM_KEYUP, VK_TAB, 0xC0000001);
  EXPECT_TRUE(Drive().PumpUntil([&] { return Memo.Focused(); }, 2000));
  EXPECT_EQ(Edit.Text(), "text");
}

TEST_F(Win32TextViewTest, EditMessagesCountALineBreakAsTwoCharacters) {
  TForm& Form = NewForm();
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  ASSERT_TRUE(Drive().ShowActive(Form));
  Memo.SetText("ab\r\ncd");
  HWND Window = Win32Handle(Memo);
  EXPECT_EQ(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0), 6);
  Select(Memo, 4, 6);
  EXPECT_EQ(Memo.SelText(), "cd");
  DWORD Start = 0;
  DWORD End = 0;
  SendMessageW(Window, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
  EXPECT_EQ(Start, 4u);
  EXPECT_EQ(End, 6u);
  EXPECT_EQ(SendMessageW(Window, EM_LINEFROMCHAR, 4, 0), 1);
  EXPECT_EQ(SendMessageW(Window, EM_LINEINDEX, 1, 0), 4);
  SendMessageW(Window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x\r\ny"));
  EXPECT_EQ(Drive().ReadText(Memo), "ab\r\nx\r\ny");
  SendMessageW(Window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"one\r\ntwo"));
  EXPECT_EQ(Memo.Text(), "one\r\ntwo");
  EXPECT_EQ(Memo.Lines()->Count(), 2);
}

} // namespace
