// What only the Win32 backend has: its windows and native controls, looked
// at through Windows' own calls.

#include <string>
#include <vector>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"

namespace {

using Win32Test = ContractFixture;

// Each form made by NewForm gets the same client size, and every form is owned by one shared,
// invisible top-level window rather than by the main form.
TEST_F(Win32Test, FormsKeepTheirClientAreaAndShareTheHiddenOwner) {
  TForm& Main = NewForm();
  TForm& Other = NewForm();
  ASSERT_TRUE(Drive().ShowActive(Main));
  ASSERT_TRUE(Drive().ShowActive(Other));
  for (TForm* Form : {&Main, &Other}) {
    RECT Client{};
    GetClientRect(Win32Handle(*Form), &Client);
    EXPECT_EQ(Client.right, 457);
    EXPECT_EQ(Client.bottom, 154);
  }
  HWND Owner = GetWindow(Win32Handle(Main), GW_OWNER);
  EXPECT_NE(Owner, nullptr);
  EXPECT_EQ(GetWindow(Win32Handle(Other), GW_OWNER), Owner);
  EXPECT_FALSE(IsWindowVisible(Owner));
}

TEST_F(Win32Test, ClosingAnotherFormHidesItsWindowWithoutDestroyingIt) {
  TForm& Form = NewForm();
  ASSERT_TRUE(Drive().ShowActive(Form));
  HWND Window = Win32Handle(Form);
  // WM_CLOSE sent straight to the window; for a form other than the main one this only hides it,
  // so IsWindow stays true and showing it again reuses the same HWND.
  SendMessageW(Window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(Form.Visible());
  EXPECT_TRUE(IsWindow(Window));
  EXPECT_FALSE(IsWindowVisible(Window));
  ASSERT_TRUE(Drive().ShowActive(Form));
  EXPECT_EQ(Win32Handle(Form), Window);
}

TEST_F(Win32Test, EditBoxesTakeMoreThanThirtyThousandCharacters) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  ASSERT_TRUE(Drive().ShowActive(Form));
  const std::string Long(40000, 'a');
  for (TCustomEdit* Control : std::vector<TCustomEdit*>{&Edit, &Memo}) {
    Control->SetText(Long);
    // The caret goes to the end first, so the typed "b" appends; a length of 40001 proves the
    // control accepted a character past position 40000.
    SendMessageW(Win32Handle(*Control), EM_SETSEL, 40000, 40000);
    Drive().TypeText(*Control, "b");
    EXPECT_EQ(Control->Text().size(), 40001u);
  }
}

TEST_F(Win32Test, TabLeavesATextAreaForTheNextControl) {
  TForm& Form = NewForm();
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  Memo.SetTabStop(true);
  Edit.SetTabStop(true);
  ASSERT_TRUE(Drive().ShowActive(Form));
  Memo.SetText("text");
  Memo.SetFocus();
  ASSERT_TRUE(Memo.Focused());
  // Posted, not sent, so the keys pass through the message loop's dialog-key handling as a real
  // Tab would; 0xC0000001 sets repeat count 1 with the previous-state and transition bits of a key
  // release.
  PostMessageW(Win32Handle(Memo), WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(Win32Handle(Memo), WM_KEYUP, VK_TAB, 0xC0000001);
  // Focus moves asynchronously, so the test pumps until the edit box has it (or 2000 ms pass); the
  // memo's text must stay unchanged, showing Tab was not inserted.
  EXPECT_TRUE(Drive().PumpUntil([&] { return Edit.Focused(); }, 2000));
  EXPECT_EQ(Memo.Text(), "text");
}

TEST_F(Win32Test, TextAreasTakeTheirAlignmentAfterTheyAreMade) {
  TForm& Form = NewForm();
  auto& Memo = Add<TMemo>(Form, 8, 76, 308, 68);
  Memo.SetText("centred");
  Memo.SetColor(clWhite);
  Memo.Font()->SetColor(clBlack);
  // Where the text's ink begins, from the area's left edge (the text is
  // about 40 pixels wide).
  const struct {
    TAlignment Alignment;
    int InkFrom;
    int InkTo;
  } Rows[] = {{taCenter, 110, 160}, {taRightJustify, 220, 300}, {taLeftJustify, 0, 20}};
  // The first change comes while the form is hidden, as a layout's does.
  for (const auto& Row : Rows) {
    // The first row sets alignment while the form is still hidden; later rows set it on a shown
    // form, and the handle is fetched anew each time because the native window may be replaced.
    Memo.SetAlignment(Row.Alignment);
    ASSERT_TRUE(Drive().ShowActive(Form));
    HWND Window = Win32Handle(Memo);
    const TBitmap Shot = Drive().GrabPixels(Form);
    int Ink = -1;
    // Scans columns left to right over the top 30 rows and stops at the first black pixel; Ink is
    // its offset from the memo's left edge, and it stays -1 (failing the lower bound) if no ink is
    // found.
    for (int X = 8; X < 8 + 308 && Ink < 0; ++X) {
      for (int Y = 76; Y < 76 + 30; ++Y) {
        if (Shot.PixelColor(X, Y) == clBlack) {
          Ink = X - 8;
          break;
        }
      }
    }
    EXPECT_GE(Ink, Row.InkFrom) << int(Row.Alignment);
    EXPECT_LE(Ink, Row.InkTo) << int(Row.Alignment);
    EXPECT_EQ(GetParent(Window), Win32Handle(Form));
    EXPECT_TRUE(IsWindowVisible(Window));
    EXPECT_EQ(Drive().ReadText(Memo), "centred");
    RECT Place{};
    GetWindowRect(Window, &Place);
    // Converts the screen rectangle to the form's client coordinates, treating the RECT as its two
    // corner POINTs.
    MapWindowPoints(nullptr, Win32Handle(Form), reinterpret_cast<POINT*>(&Place), 2);
    EXPECT_EQ(Place.left, 8);
    EXPECT_EQ(Place.top, 76);
  }
  // The new window is the one that takes what the user types.
  Drive().TypeText(Memo, "!");
  EXPECT_NE(Memo.Text().find('!'), std::string::npos);
}

TEST_F(Win32Test, TabbingIntoATextAreaSelectsNothingButIntoAnEditBoxAll) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 71);
  Edit.SetTabStop(true);
  Memo.SetTabStop(true);
  Edit.SetText("box");
  Memo.SetText("area");
  ASSERT_TRUE(Drive().ShowActive(Form));
  for (TCustomEdit* Control : std::vector<TCustomEdit*>{&Edit, &Memo}) {
    // lParam TRUE makes wParam the handle of the control to focus, as dialog tabbing does; the
    // edit box should then have everything selected, the memo nothing.
    SendMessageW(Win32Handle(Form), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Win32Handle(*Control)),
                 TRUE);
    ASSERT_TRUE(Control->Focused());
    DWORD Start = 0;
    DWORD End = 0;
    SendMessageW(Win32Handle(*Control), EM_GETSEL, reinterpret_cast<WPARAM>(&Start),
                 reinterpret_cast<LPARAM>(&End));
    const bool All = Start == 0 && End == DWORD(Control->Text().size());
    EXPECT_EQ(All, Control == &Edit) << Control->Text();
  }
}

TEST_F(Win32Test, ControlsThatAskForTheHandShowItAndTheOthersTheirOwnCursor) {
  TForm& Form = NewForm();
  auto& Panel = Add<TPanel>(Form, 5, 127, 86, 21);
  auto& Label = Add<TLabel>(Form, 5, 100, 86, 13);
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 60);
  ASSERT_TRUE(Drive().ShowActive(Form));
  HCURSOR Hand = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
  HCURSOR Beam = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
  const struct {
    TControl* Control;
    TCursor Cursor;
    HCURSOR Shown;
  } Rows[] = {{&Panel, crHandPoint, Hand},
              {&Label, crHandPoint, Hand},
              {&Memo, crHandPoint, Hand},
              {&Memo, crDefault, Beam}};
  for (const auto& Row : Rows) {
    Row.Control->SetCursor(Row.Cursor);
    ::SetCursor(nullptr);
    HWND Window = Win32Handle(*Row.Control);
    SendMessageW(Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(Window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The row index is streamed so a failure names which case broke.
    EXPECT_EQ(GetCursor(), Row.Shown) << &Row - Rows;
  }
}

TEST_F(Win32Test, AnEndingSessionRunsTheShutdownBeforeTheProcessEnds) {
  TForm* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_EQ(Application->MainForm(), Main);
  std::vector<std::string> Steps;
  Application->OnEndSession = [&] {
    Steps.push_back(Application->Terminated() ? "after" : "before");
  };
  HWND Window = Win32Handle(*Main);
  // Querying the end of session must agree and must not yet run the handler.
  EXPECT_EQ(SendMessageW(Window, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_TRUE(Steps.empty());
  // wParam FALSE means the session is not ending, so nothing runs; only the TRUE message fires
  // OnEndSession, and by then Terminated is already set, giving "after".
  SendMessageW(Window, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(Steps.empty());
  SendMessageW(Window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(Steps, (std::vector<std::string>{"after"}));
  // The handler captures Steps by reference, so it is cleared before that local goes away.
  Application->OnEndSession = nullptr;
}

} // namespace
