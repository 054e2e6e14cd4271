// The Win32 text views' context menu and input method: the menu opens from
// the right button, the menu key and Shift+F10 with EDIT's items greyed as
// the selection, read-only state and clipboard say, and its commands run
// as the keys do; the input method's window stands at the caret and its
// result is typed in. The menu is never left waiting: a chooser answers in
// its place, and the one real menu is closed by keys posted ahead of it.

#include <string>
#include <vector>

#include "tests/toolkit/TextContractFixture.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32EditMenu.h"

// After <windows.h>, which it needs.
#include <imm.h>

namespace {

// What the menu offered when it opened, and where.
struct TShownMenu {
  std::vector<std::wstring> Captions;
  std::vector<bool> Enabled;
  POINT At{};
  int Opened = 0;
};

class Win32TextInputTest : public TextContractFixture {
protected:
  void SetUp() override {
    TextContractFixture::SetUp();
    SetEditMenuChooser([this](HMENU Menu, POINT At) {
      Shown = {};
      Shown.At = At;
      ++Opened;
      for (int I = 0; I < GetMenuItemCount(Menu); ++I) {
        wchar_t Caption[64] = {};
        GetMenuStringW(Menu, UINT(I), Caption, 64, MF_BYPOSITION);
        Shown.Captions.emplace_back(Caption);
        Shown.Enabled.push_back((GetMenuState(Menu, UINT(I), MF_BYPOSITION) & MF_GRAYED) == 0);
      }
      return Choice;
    });
  }
  void TearDown() override {
    SetEditMenuChooser({});
    TextContractFixture::TearDown();
  }

  // Enabled items by caption, separators left out.
  std::vector<std::wstring> EnabledItems() const {
    std::vector<std::wstring> Items;
    for (std::size_t I = 0; I < Shown.Captions.size(); ++I) {
      if (!Shown.Captions[I].empty() && Shown.Enabled[I]) {
        Items.push_back(Shown.Captions[I]);
      }
    }
    return Items;
  }

  void RightClick(TWinControl& Control, int X, int Y) {
    Drive().PressAt(Control, X, Y, mbRight);
    Drive().ReleaseAt(Control, X, Y, mbRight);
    Drive().PumpMessages(0);
  }

  TShownMenu Shown;
  int Opened = 0;
  TEditCommand Choice = TEditCommand::None;
};

TEST_F(Win32TextInputTest, TheMenuShowsEditsItemsGreyedWhereTheyCannotAct) {
  const std::vector<std::wstring> All = {L"&Undo",  L"&Redo",   L"", L"Cu&t",       L"&Copy",
                                         L"&Paste", L"&Delete", L"", L"Select &All"};
  const struct {
    const char* Name;
    bool ReadOnly;
    int SelStart;
    int SelEnd;
    bool ClipboardText;
    std::vector<std::wstring> Enabled;
  } Cases[] = {
      {"caret only", false, 1, 1, true, {L"&Paste", L"Select &All"}},
      {"a selection",
       false,
       1,
       3,
       true,
       {L"Cu&t", L"&Copy", L"&Paste", L"&Delete", L"Select &All"}},
      {"all selected, clipboard empty", false, 0, 5, false, {L"Cu&t", L"&Copy", L"&Delete"}},
      {"read-only with a selection", true, 1, 3, true, {L"&Copy", L"Select &All"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Edit->SetReadOnly(Case.ReadOnly);
    Edit->SetText("hello");
    if (Case.ClipboardText) {
      Clipboard()->SetAsText("clip");
    } else {
      ASSERT_TRUE(OpenClipboard(nullptr));
      EmptyClipboard();
      CloseClipboard();
    }
    SendMessageW(Win32Handle(*Edit), EM_SETSEL, WPARAM(Case.SelStart), LPARAM(Case.SelEnd));
    RightClick(*Edit, 30, 10);
    ASSERT_EQ(Opened, 1);
    Opened = 0;
    EXPECT_EQ(Shown.Captions, All);
    EXPECT_EQ(EnabledItems(), Case.Enabled);
  }
  // Typing makes Undo available, and undoing it Redo.
  Edit->SetReadOnly(false);
  Edit->SetText("");
  Drive().TypeText(*Edit, "ab");
  RightClick(*Edit, 30, 10);
  EXPECT_EQ(EnabledItems(), (std::vector<std::wstring>{L"&Undo", L"&Paste", L"Select &All"}));
  Drive().PressKey(*Edit, 'Z' | scCtrl);
  RightClick(*Edit, 30, 10);
  EXPECT_EQ(EnabledItems(), (std::vector<std::wstring>{L"&Redo", L"&Paste"}));
}

TEST_F(Win32TextInputTest, MenuKeysOpenItAtTheCaretAndTheMouseAtThePointer) {
  Memo->SetText("first\r\nsecond");
  HWND Window = Win32Handle(*Memo);
  Memo->SetFocus();
  SendMessageW(Window, EM_SETSEL, 9, 9);
  const auto Caret = DWORD(SendMessageW(Window, EM_POSFROMCHAR, 9, 0));
  POINT Expected{short(LOWORD(Caret)), short(HIWORD(Caret))};
  ClientToScreen(Window, &Expected);
  for (const TShortCut Key : {TShortCut(VK_APPS), TShortCut(VK_F10 | scShift)}) {
    SCOPED_TRACE(Key);
    Opened = 0;
    Drive().PressKey(*Memo, Key);
    ASSERT_EQ(Opened, 1);
    // Below the caret's row, at the caret.
    EXPECT_EQ(Shown.At.x, Expected.x);
    EXPECT_GT(Shown.At.y, Expected.y);
    EXPECT_LT(Shown.At.y, Expected.y + 40);
  }
  Opened = 0;
  RightClick(*Memo, 100, 20);
  ASSERT_EQ(Opened, 1);
  POINT Pointer{100, 20};
  ClientToScreen(Window, &Pointer);
  EXPECT_EQ(Shown.At.x, Pointer.x);
  EXPECT_EQ(Shown.At.y, Pointer.y);
}

TEST_F(Win32TextInputTest, TheChosenCommandRunsAsItsKeyDoes) {
  const struct {
    TEditCommand Command;
    int SelStart;
    int SelEnd;
    const char* Text;
    const char* Clip;
  } Cases[] = {
      {TEditCommand::Paste, 2, 4, "ab-clip-ef", "-clip-"},
      {TEditCommand::Cut, 1, 3, "adef", "bc"},
      {TEditCommand::Copy, 1, 3, "abcdef", "bc"},
      {TEditCommand::Delete, 0, 2, "cdef", "-clip-"},
      {TEditCommand::SelectAll, 2, 2, "abcdef", "-clip-"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(int(Case.Command));
    Edit->SetText("abcdef");
    Clipboard()->SetAsText("-clip-");
    SendMessageW(Win32Handle(*Edit), EM_SETSEL, WPARAM(Case.SelStart), LPARAM(Case.SelEnd));
    Choice = Case.Command;
    RightClick(*Edit, 30, 10);
    EXPECT_EQ(Edit->Text(), Case.Text);
    EXPECT_EQ(Clipboard()->AsText(), Case.Clip);
  }
  EXPECT_EQ(Edit->SelText(), "abcdef");
  // A pasted text is undone as the key's would be.
  Edit->SetText("abc");
  Choice = TEditCommand::Paste;
  RightClick(*Edit, 30, 10);
  EXPECT_EQ(Edit->Text(), "abc-clip-");
  Choice = TEditCommand::Undo;
  RightClick(*Edit, 30, 10);
  EXPECT_EQ(Edit->Text(), "abc");
}

TEST_F(Win32TextInputTest, TheRealMenuTakesItsAccessKey) {
  SetEditMenuChooser({});
  Edit->SetText("abc");
  Clipboard()->SetAsText("xyz");
  HWND Window = Win32Handle(*Edit);
  Edit->SetFocus();
  SendMessageW(Window, EM_SETSEL, 3, 3);
  // Waiting ahead of the menu: "p" for Paste. Should the menu not take it,
  // the timer closes the menu rather than leave the test waiting.
  PostMessageW(Window, WM_KEYDOWN, 'P', 1);
  PostMessageW(Window, WM_CHAR, 'p', 1);
  const UINT_PTR Timer = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  SendMessageW(Window, WM_CONTEXTMENU, WPARAM(Window), MAKELPARAM(60, 60));
  KillTimer(nullptr, Timer);
  EXPECT_EQ(Edit->Text(), "abcxyz");
}

TEST_F(Win32TextInputTest, TheInputMethodWritesAtTheCaret) {
  Edit->SetText("abc");
  HWND Window = Win32Handle(*Edit);
  Edit->SetFocus();
  SendMessageW(Window, EM_SETSEL, 1, 1);
  SendMessageW(Window, WM_IME_STARTCOMPOSITION, 0, 0);
  HIMC Context = ImmGetContext(Window);
  ASSERT_NE(Context, nullptr);
  COMPOSITIONFORM Form{};
  ImmGetCompositionWindow(Context, &Form);
  const auto Caret = DWORD(SendMessageW(Window, EM_POSFROMCHAR, 1, 0));
  EXPECT_EQ(Form.dwStyle, DWORD(CFS_POINT));
  EXPECT_EQ(Form.ptCurrentPos.x, short(LOWORD(Caret)));
  EXPECT_EQ(Form.ptCurrentPos.y, short(HIWORD(Caret)));
  // The caret moves on while composing: the window follows it.
  SendMessageW(Window, EM_SETSEL, 3, 3);
  ImmGetCompositionWindow(Context, &Form);
  EXPECT_EQ(Form.ptCurrentPos.x, short(LOWORD(SendMessageW(Window, EM_POSFROMCHAR, 3, 0))));
  LOGFONTW Face{};
  ImmGetCompositionFontW(Context, &Face);
  LOGFONTW ViewFace{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)), sizeof(ViewFace),
             &ViewFace);
  EXPECT_EQ(std::wstring(Face.lfFaceName), std::wstring(ViewFace.lfFaceName));
  EXPECT_EQ(Face.lfHeight, ViewFace.lfHeight);
  ImmReleaseContext(Window, Context);
  // What the method gives character by character goes in as typed text.
  SendMessageW(Window, WM_IME_CHAR, 0x6F22, 1);
  SendMessageW(Window, WM_IME_CHAR, 0x5B57, 1);
  SendMessageW(Window, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(Drive().ReadText(*Edit), "abc\xE6\xBC\xA2\xE5\xAD\x97");
  Drive().PressKey(*Edit, 'Z' | scCtrl);
  EXPECT_EQ(Edit->Text(), "abc");
}

TEST_F(Win32TextInputTest, AComposedStringGoesInOnceWhenItIsCommitted) {
  Edit->SetText("abc");
  HWND Window = Win32Handle(*Edit);
  Edit->SetFocus();
  SendMessageW(Window, EM_SETSEL, 1, 2);
  HIMC Context = ImmGetContext(Window);
  ASSERT_NE(Context, nullptr);
  ImmSetOpenStatus(Context, TRUE);
  // Composing shows in the method's window, not yet in the text.
  ASSERT_TRUE(ImmSetCompositionStringW(Context, SCS_SETSTR, const_cast<wchar_t*>(L"\u6F22\u5B57"),
                                       2 * sizeof(wchar_t), nullptr, 0));
  Drive().PumpMessages(0);
  EXPECT_EQ(Edit->Text(), "abc");
  // Committed: the result replaces the selection, once.
  ASSERT_TRUE(ImmNotifyIME(Context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  Drive().PumpMessages(0);
  ImmReleaseContext(Window, Context);
  EXPECT_EQ(Drive().ReadText(*Edit), "a\xE6\xBC\xA2\xE5\xAD\x97"
                                     "c");
  Drive().PressKey(*Edit, 'Z' | scCtrl);
  EXPECT_EQ(Edit->Text(), "abc");
}

} // namespace
