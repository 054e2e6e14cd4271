// Both windows on the Win32 backend through minimise, maximise and
// restore: each comes back with the client area, the scroll bars and the
// controls it had. Only a window made smaller than its controls scrolls.
#include <tuple>
#include <vector>

#include "tests/ui/WindowsFixture.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Control.h"

namespace {

using WindowStatesTest = WindowsTest;

struct TFormRow {
  const char* Name;
  TCustomForm* Form;
  int ClientWidth;
  int ClientHeight;
  std::vector<TControl*> Controls;
};

std::vector<TFormRow> Forms() {
  return {{"main", Form1, 457, 154, {Form1->Panel1, Form1->Panel2, Form1->Panel3, Form1->Panel5}},
          {"about", Form2, 325, 244, {Form2->Memo2, Form2->Memo3}}};
}

int Scaled(HWND Window, int Layout) {
  return MulDiv(Layout, TWin32Control::FromHandle(Window)->Dpi(), 96);
}

bool HasBar(HWND Window, LONG_PTR Bar) {
  return (GetWindowLongPtrW(Window, GWL_STYLE) & Bar) != 0;
}

// The window as it was laid out: its client area, no scroll bar, and each
// control shown inside the client area.
void ExpectLaidOut(const TFormRow& Row) {
  HWND Window = Win32Handle(*Row.Form);
  RECT Client{};
  GetClientRect(Window, &Client);
  EXPECT_EQ(Client.right, Scaled(Window, Row.ClientWidth));
  EXPECT_EQ(Client.bottom, Scaled(Window, Row.ClientHeight));
  EXPECT_FALSE(HasBar(Window, WS_HSCROLL));
  EXPECT_FALSE(HasBar(Window, WS_VSCROLL));
  EXPECT_EQ(Row.Form->ClientWidth(), Row.ClientWidth);
  EXPECT_EQ(Row.Form->ClientHeight(), Row.ClientHeight);
  for (TControl* Control : Row.Controls) {
    HWND Child = Win32Handle(*Control);
    EXPECT_TRUE(IsWindowVisible(Child)) << Control->Name();
    RECT Place{};
    GetWindowRect(Child, &Place);
    MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&Place), 2);
    EXPECT_GE(Place.left, 0) << Control->Name();
    EXPECT_GE(Place.top, 0) << Control->Name();
    EXPECT_LE(Place.right, Client.right) << Control->Name();
    EXPECT_LE(Place.bottom, Client.bottom) << Control->Name();
  }
}

// The window manager answers a state change or a resize with events of
// its own, which Wine turns into further moves: waits until the window has
// kept its place, size and state for a while.
bool Settle(HWND Window) {
  auto State = [Window] {
    RECT Place{};
    GetWindowRect(Window, &Place);
    return std::tuple{Place.left,   Place.top,        Place.right,
                      Place.bottom, IsIconic(Window), IsZoomed(Window)};
  };
  auto Last = State();
  int Same = 0;
  return Driver().PumpUntil([&] {
    const auto Now = State();
    Same = Now == Last ? Same + 1 : 0;
    Last = Now;
    return Same >= 15;
  });
}

bool Command(HWND Window, WPARAM Which) {
  SendMessageW(Window, WM_SYSCOMMAND, Which, 0);
  Settle(Window);
  switch (Which) {
  case SC_MINIMIZE:
    return IsIconic(Window) != FALSE;
  case SC_MAXIMIZE:
    return IsZoomed(Window) != FALSE;
  default:
    return !IsIconic(Window);
  }
}

// Both windows shown at Dpi dots per inch (Windows tells them as it does
// when they move to such a monitor), through minimise, maximise and
// restore.
void MinimiseMaximiseAndRestore(int Dpi) {
  Form2->Show();
  ASSERT_TRUE(Driver().WaitUntilActive(*Form2));
  for (const TFormRow& Row : Forms()) {
    HWND Window = Win32Handle(*Row.Form);
    if (Dpi != TWin32Control::FromHandle(Window)->Dpi()) {
      RECT Suggested{};
      GetWindowRect(Window, &Suggested);
      SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi),
                   reinterpret_cast<LPARAM>(&Suggested));
      Settle(Window);
    }
    ASSERT_EQ(TWin32Control::FromHandle(Window)->Dpi(), Dpi);
  }
  const std::vector<std::vector<WPARAM>> Sequences = {
      {SC_MINIMIZE, SC_RESTORE},
      {SC_MAXIMIZE, SC_RESTORE},
      {SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, SC_RESTORE},
      {SC_MINIMIZE, SC_RESTORE, SC_MINIMIZE, SC_RESTORE}};
  for (const TFormRow& Row : Forms()) {
    SCOPED_TRACE(Row.Name);
    HWND Window = Win32Handle(*Row.Form);
    const int Width = Row.Form->Width();
    const int Height = Row.Form->Height();
    ExpectLaidOut(Row);
    for (const auto& Sequence : Sequences) {
      SCOPED_TRACE(Sequence.size());
      for (const WPARAM Which : Sequence) {
        ASSERT_TRUE(Command(Window, Which)) << Which;
        if (Which == SC_MAXIMIZE) {
          // Larger than the controls: no scroll bar.
          RECT Client{};
          GetClientRect(Window, &Client);
          EXPECT_GT(Client.right, Scaled(Window, Row.ClientWidth));
          EXPECT_FALSE(HasBar(Window, WS_HSCROLL));
          EXPECT_FALSE(HasBar(Window, WS_VSCROLL));
        }
      }
      EXPECT_FALSE(IsZoomed(Window));
      ExpectLaidOut(Row);
      EXPECT_EQ(Row.Form->Width(), Width);
      EXPECT_EQ(Row.Form->Height(), Height);
    }
  }
}

TEST_F(WindowStatesTest, MinimiseMaximiseAndRestoreKeepTheLayout) {
  MinimiseMaximiseAndRestore(96);
}

TEST_F(WindowStatesTest, OnAFinerScreenRestoreKeepsTheScaledClientArea) {
  MinimiseMaximiseAndRestore(144);
}

TEST_F(WindowStatesTest, ScrollBarsComeOnlyWhileTheWindowIsSmallerThanItsControls) {
  Form2->Show();
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  for (const TFormRow& Row : Forms()) {
    SCOPED_TRACE(Row.Name);
    HWND Window = Win32Handle(*Row.Form);
    const struct {
      int Width;
      int Height;
      bool Horz;
      bool Vert;
    } Sizes[] = {{Row.ClientWidth / 2, Row.ClientHeight + 40, true, false},
                 {Row.ClientWidth + 40, Row.ClientHeight / 2, false, true},
                 {Row.ClientWidth / 2, Row.ClientHeight / 2, true, true},
                 {Row.ClientWidth, Row.ClientHeight, false, false}};
    for (const auto& Size : Sizes) {
      SCOPED_TRACE(Size.Width);
      Drive().ResizeInside(*Row.Form, Scaled(Window, Size.Width), Scaled(Window, Size.Height));
      Settle(Window);
      EXPECT_EQ(HasBar(Window, WS_HSCROLL), Size.Horz);
      EXPECT_EQ(HasBar(Window, WS_VSCROLL), Size.Vert);
      // A minimise and restore on the way keeps it as the user left it.
      ASSERT_TRUE(Command(Window, SC_MINIMIZE));
      ASSERT_TRUE(Command(Window, SC_RESTORE));
      EXPECT_EQ(HasBar(Window, WS_HSCROLL), Size.Horz);
      EXPECT_EQ(HasBar(Window, WS_VSCROLL), Size.Vert);
    }
    ExpectLaidOut(Row);
  }
}

} // namespace
