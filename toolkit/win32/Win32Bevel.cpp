// A bevel line, drawn by the neutral class through the canvas; the mouse
// passes through it.

#include "toolkit/ExtCtrls.h"
#include "toolkit/win32/Win32Canvas.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

// A child window with no behaviour of its own: painting goes to TBevel::PaintTo, and it never
// takes the focus.
class TWin32Bevel : public IControlImpl, public TWin32Control {
public:
  explicit TWin32Bevel(TBevel& Bevel) : TWin32Control(Bevel), FBevel(Bevel) {
    // WS_EX_TRANSPARENT lets the siblings beneath paint first, so they show around the line.
    Attach(CreateChild(WindowClass(L"VelloranBevel", 0), 0, WS_EX_TRANSPARENT));
  }

  void Changed(TControlChange Change) override { HandleChange(Change); }
  bool Windowed() const override { return false; }
  bool TakesFocus() const override { return false; }

  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    switch (Msg) {
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased, so nothing is cleared before PaintTo draws.
      return 1;
    case WM_NCHITTEST:
      // The mouse goes to the window beneath, as if the bevel were not there.
      return HTTRANSPARENT;
    case WM_PAINT: {
      PAINTSTRUCT Paint{};
      HDC Dc = BeginPaint(Handle(), &Paint);
      TWin32Canvas Canvas(Dc, Dpi());
      FBevel.PaintTo(Canvas);
      EndPaint(Handle(), &Paint);
      return 0;
    }
    default:
      break;
    }
    return TWin32Control::Message(Msg, WParam, LParam);
  }

protected:
  // A change of appearance only schedules a repaint, without erasing.
  void ApplyAppearance() override { InvalidateRect(Handle(), nullptr, FALSE); }

private:
  TBevel& FBevel;
};

} // namespace

std::unique_ptr<IControlImpl> CreateWin32Bevel(TBevel& Owner) {
  return std::make_unique<TWin32Bevel>(Owner);
}
