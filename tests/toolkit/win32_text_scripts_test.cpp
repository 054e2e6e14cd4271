// Text of every script in the Win32 edit box, against Windows' own EDIT
// control showing the same text in the same font beside it: the glyphs of
// fallback fonts, not the solid boxes of a font that lacks them, and a
// right-to-left row aligned and hit as EDIT's is.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// The ink of a box: pixels other than the ground inside its client area,
// and how many of the ink's rows and columns are wholly ink (a missing
// glyph's box is drawn solid).
struct TInk {
  int Pixels = 0;
  int Left = 1 << 30;
  int Right = -1;
  int SolidColumns = 0;
};

TInk InkOf(const TBitmap& Shot, HWND Form, HWND Box) {
  RECT Client{};
  GetClientRect(Box, &Client);
  MapWindowPoints(Box, Form, reinterpret_cast<POINT*>(&Client), 2);
  const TColor Ground = TColor(GetSysColor(COLOR_WINDOW));
  TInk Ink;
  int Top = 1 << 30;
  int Bottom = -1;
  for (int Y = Client.top; Y < Client.bottom; ++Y) {
    for (int X = Client.left; X < Client.right; ++X) {
      if (Shot.PixelColor(X, Y) != Ground) {
        ++Ink.Pixels;
        Ink.Left = std::min(Ink.Left, X);
        Ink.Right = std::max(Ink.Right, X + 1);
        Top = std::min(Top, Y);
        Bottom = std::max(Bottom, Y + 1);
      }
    }
  }
  for (int X = Ink.Left; X < Ink.Right; ++X) {
    bool Solid = Bottom - Top > 4;
    for (int Y = Top; Y < Bottom && Solid; ++Y) {
      Solid = Shot.PixelColor(X, Y) != Ground;
    }
    Ink.SolidColumns += Solid ? 1 : 0;
  }
  return Ink;
}

using Win32TextScriptsTest = ContractFixture;

TEST_F(Win32TextScriptsTest, EveryScriptShowsTheGlyphsEditShows) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Other = Add<TEdit>(Form, 5, 80, 446, 21);
  Edit.SetColor(clWindow);
  ASSERT_TRUE(Drive().ShowActive(Form));
  // Windows' own EDIT, in the same font, where nothing has the focus.
  HWND Native =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 40,
                      446, 21, Win32Handle(Form), nullptr, nullptr, nullptr);
  ASSERT_NE(Native, nullptr);
  HWND Ours = Win32Handle(Edit);
  SendMessageW(Native, WM_SETFONT, SendMessageW(Ours, WM_GETFONT, 0, 0), TRUE);
  const struct {
    const char* Name;
    std::wstring Chars;
  } Cases[] = {
      {"Arabic", L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
      {"Hebrew", L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
      {"mixed", L"abc \u0645\u0631\u062D\u0628\u0627 123 def"},
      {"Devanagari", L"\u0928\u092E\u0938\u094D\u0924\u0947"},
      {"Thai", L"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},
      {"CJK", L"\u6F22\u5B57"},
      {"e and a combining acute", L"caf\u0065\u0301"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SendMessageW(Ours, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Case.Chars.c_str()));
    SendMessageW(Native, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Case.Chars.c_str()));
    // Nothing selected, no caret: the glyphs alone.
    Other.SetFocus();
    SendMessageW(Ours, EM_SETSEL, 0, 0);
    InvalidateRect(Ours, nullptr, FALSE);
    InvalidateRect(Native, nullptr, TRUE);
    const TBitmap Shot = Drive().GrabPixels(Form);
    const TInk Mine = InkOf(Shot, Win32Handle(Form), Ours);
    const TInk Theirs = InkOf(Shot, Win32Handle(Form), Native);
    ASSERT_GT(Theirs.Pixels, 0);
    // As much ink, as wide, with no more solid columns than EDIT draws.
    EXPECT_NEAR(Mine.Pixels, Theirs.Pixels, Theirs.Pixels / 5 + 4);
    EXPECT_NEAR(Mine.Right - Mine.Left, Theirs.Right - Theirs.Left, 3);
    EXPECT_LE(Mine.SolidColumns, Theirs.SolidColumns);
  }
  DestroyWindow(Native);
}

TEST_F(Win32TextScriptsTest, ARowTooLongToShapeWholeShowsGlyphsToo) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  auto& Other = Add<TEdit>(Form, 5, 80, 446, 21);
  ASSERT_TRUE(Drive().ShowActive(Form));
  HWND Ours = Win32Handle(Edit);
  const std::wstring Word = L"\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 ";
  const struct {
    const char* Name;
    std::wstring Chars;
  } Cases[] = {{"short", Word}, {"long", Word + std::wstring(20000, L'.')}};
  int Solid[2] = {-1, -1};
  int Index = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SendMessageW(Ours, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Case.Chars.c_str()));
    SendMessageW(Ours, EM_SETSEL, 0, 0);
    Other.SetFocus();
    const TInk Ink = InkOf(Drive().GrabPixels(Form), Win32Handle(Form), Ours);
    EXPECT_GT(Ink.Pixels, 40);
    Solid[Index++] = Ink.SolidColumns;
  }
  // Shaped whole or a cluster at a time, the same letters, no boxes.
  EXPECT_EQ(Solid[1], Solid[0]);
}

TEST_F(Win32TextScriptsTest, AClickLandsWhereTheCaretOfThatPlaceIsDrawn) {
  TForm& Form = NewForm();
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  ASSERT_TRUE(Drive().ShowActive(Form));
  HWND Window = Win32Handle(Edit);
  // Latin, an Arabic word (its letters run right to left), digits, Latin.
  const std::wstring Mixed = L"abc \u0645\u0631\u062D\u0628\u0627 123 def";
  SendMessageW(Window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Mixed.c_str()));
  std::vector<int> Xs;
  for (std::size_t Pos = 0; Pos <= Mixed.size(); ++Pos) {
    Xs.push_back(short(LOWORD(SendMessageW(Window, EM_POSFROMCHAR, Pos, 0))));
  }
  // Inside the Arabic word the carets step leftwards.
  for (std::size_t Pos = 4; Pos < 9; ++Pos) {
    EXPECT_GT(Xs[Pos], Xs[Pos + 1]) << Pos;
  }
  const TPoint Row = Drive().CharPoint(Edit, 0);
  int Checked = 0;
  for (std::size_t Pos = 0; Pos <= Mixed.size(); ++Pos) {
    // Where the runs meet two places share an x; the click there is
    // either's.
    if (std::count(Xs.begin(), Xs.end(), Xs[Pos]) > 1) {
      continue;
    }
    SCOPED_TRACE(Pos);
    // A click far off first, so that quick clicks near each other do not
    // count as a double click.
    Drive().ClickAt(Edit, 440, Row.Y);
    Drive().ClickAt(Edit, Xs[Pos], Row.Y);
    EXPECT_EQ(Drive().SelectionOf(Edit), std::make_pair(int(Pos), int(Pos)));
    ++Checked;
  }
  EXPECT_GE(Checked, 12);
}

} // namespace
