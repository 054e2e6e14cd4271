// What only the Win32 backend has: its windows and native controls, looked
// at through Windows' own calls.

#include <string>
#include <vector>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"

namespace {

using Win32Test = ContractFixture;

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
  PostMessageW(Win32Handle(Memo), WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(Win32Handle(Memo), WM_KEYUP, VK_TAB, 0xC0000001);
  EXPECT_TRUE(Drive().PumpUntil([&] { return Edit.Focused(); }, 2000));
  EXPECT_EQ(Memo.Text(), "text");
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
  EXPECT_EQ(SendMessageW(Window, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_TRUE(Steps.empty());
  SendMessageW(Window, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(Steps.empty());
  SendMessageW(Window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(Steps, (std::vector<std::string>{"after"}));
  Application->OnEndSession = nullptr;
}

} // namespace
