// A form on a screen finer than the layouts' 96 dots per inch: Windows
// tells the form its new resolution, and places, sizes, fonts, paints and
// the mouse scale with it while the neutral side keeps layout pixels.

#include <cstdint>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"

namespace {

class Win32DpiTest : public ContractFixture {
protected:
  // Tells Form that its monitor now has Dpi dots per inch, as Windows does.
  static void MoveToDpi(TForm& Form, int Dpi) {
    HWND Window = Win32Handle(Form);
    RECT Suggested{};
    GetWindowRect(Window, &Suggested);
    SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
    Drive().PumpMessages(50);
  }

  // Control's window in its parent's client coordinates.
  static RECT PlaceOf(TControl& Control) {
    HWND Window = Win32Handle(Control);
    RECT Place{};
    GetWindowRect(Window, &Place);
    MapWindowPoints(nullptr, GetParent(Window), reinterpret_cast<POINT*>(&Place), 2);
    return Place;
  }
};

TEST_F(Win32DpiTest, OneAndAHalfTimesTheResolutionScalesTheClientAreaAndTheControls) {
  TForm& Form = NewForm();
  auto& Panel = Add<TPanel>(Form, 5, 127, 86, 21);
  auto& Edit = Add<TEdit>(Form, 6, 8, 446, 22);
  Edit.Font()->SetHeight(-12);
  ASSERT_TRUE(Drive().ShowActive(Form));
  MoveToDpi(Form, 144);

  RECT Client{};
  GetClientRect(Win32Handle(Form), &Client);
  EXPECT_EQ(Client.right, 686); // 457 * 1.5, rounded
  EXPECT_EQ(Client.bottom, 231);
  EXPECT_EQ(Form.ClientWidth(), 457);
  EXPECT_EQ(Form.ClientHeight(), 154);

  const RECT Button = PlaceOf(Panel);
  EXPECT_EQ(Button.left, 8);
  EXPECT_EQ(Button.top, 191);
  EXPECT_EQ(Button.right - Button.left, 129);
  EXPECT_EQ(Button.bottom - Button.top, 32);
  const RECT Box = PlaceOf(Edit);
  EXPECT_EQ(Box.left, 9);
  EXPECT_EQ(Box.top, 12);
  EXPECT_EQ(Box.bottom - Box.top, 33);

  LOGFONTW Font{};
  auto* Handle = reinterpret_cast<HFONT>(SendMessageW(Win32Handle(Edit), WM_GETFONT, 0, 0));
  ASSERT_NE(Handle, nullptr);
  GetObjectW(Handle, sizeof(Font), &Font);
  EXPECT_EQ(Font.lfHeight, -18);

  // Back at 96 dots per inch, everything is where the layout says.
  MoveToDpi(Form, 96);
  GetClientRect(Win32Handle(Form), &Client);
  EXPECT_EQ(Client.right, 457);
  EXPECT_EQ(Client.bottom, 154);
  EXPECT_EQ(PlaceOf(Panel).left, 5);
  EXPECT_EQ(PlaceOf(Panel).top, 127);
}

TEST_F(Win32DpiTest, TheMouseArrivesInLayoutPixels) {
  TForm& Form = NewForm();
  auto& Panel = Add<TPanel>(Form, 5, 127, 86, 21);
  int DownX = -1;
  int DownY = -1;
  int Clicks = 0;
  Panel.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    DownX = X;
    DownY = Y;
  };
  Panel.OnClick = [&](TObject*) { ++Clicks; };
  ASSERT_TRUE(Drive().ShowActive(Form));
  MoveToDpi(Form, 144);

  // The panel's device pixel (120, 30) is its layout pixel (80, 20), inside
  // it; device pixel 130 lies beyond its 86 layout pixels.
  HWND Window = Win32Handle(Panel);
  SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 30));
  SendMessageW(Window, WM_LBUTTONUP, 0, MAKELPARAM(120, 30));
  EXPECT_EQ(DownX, 80);
  EXPECT_EQ(DownY, 20);
  EXPECT_EQ(Clicks, 1);
  SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 30));
  SendMessageW(Window, WM_LBUTTONUP, 0, MAKELPARAM(130, 30));
  EXPECT_EQ(Clicks, 1) << "released outside the panel";
}

TEST_F(Win32DpiTest, PaintsScaleFillsAndPicturesWithoutGaps) {
  TForm& Form = NewForm();
  // A 3 x 1 picture drawn twice side by side: at 1.5 times, 4.5 device
  // pixels each, so the second begins where the first ends.
  TBitmap Picture;
  Picture.SetSize(3, 1);
  Picture.SetPixel(0, 0, 0xFFFF0000);
  Picture.SetPixel(1, 0, 0xFF00FF00);
  Picture.SetPixel(2, 0, 0xFF0000FF);
  Form.OnPaint = [&](TObject*) {
    Form.Canvas()->Brush()->SetColor(clYellow);
    Form.Canvas()->FillRect(Rect(10, 20, 30, 25));
    Form.Canvas()->Draw(0, 0, Picture);
    Form.Canvas()->Draw(3, 0, Picture);
  };
  ASSERT_TRUE(Drive().ShowActive(Form));
  MoveToDpi(Form, 144);
  const TBitmap Shot = Drive().GrabPixels(Form);
  ASSERT_EQ(Shot.Width(), 686);
  ASSERT_EQ(Shot.Height(), 231);

  // The fill covers device pixels 15..44 x 30..37 exactly.
  EXPECT_EQ(Shot.PixelColor(15, 30), clYellow);
  EXPECT_EQ(Shot.PixelColor(44, 37), clYellow);
  EXPECT_EQ(Shot.PixelColor(14, 30), clNavy);
  EXPECT_EQ(Shot.PixelColor(45, 30), clNavy);
  EXPECT_EQ(Shot.PixelColor(15, 38), clNavy);

  // Row 0 reads red, green, blue, red, green, blue over 9 device pixels,
  // each source pixel taking one or two of them, with nothing between.
  const std::uint32_t Colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
  int Source = 0;
  for (int X = 0; X < 9; ++X) {
    const std::uint32_t Pixel = Shot.Pixel(X, 0) & 0xFFFFFF;
    if (Pixel != Colors[Source % 3]) {
      ++Source;
    }
    ASSERT_LT(Source, 6) << X;
    EXPECT_EQ(Pixel, Colors[Source % 3]) << X;
  }
  EXPECT_EQ(Source, 5);
  EXPECT_EQ(Shot.PixelColor(9, 0), clNavy);
  EXPECT_EQ(Shot.Pixel(0, 1) & 0xFFFFFF, 0xFF0000u) << "1 layout pixel is 2 device rows";
}

} // namespace
