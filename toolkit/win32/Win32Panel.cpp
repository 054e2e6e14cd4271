// A panel: its own window class, drawn by the neutral class through the
// canvas (face, bevels, centred caption). A left press captures the mouse;
// the second press of a double click is a press that makes no click.

#include "toolkit/ExtCtrls.h"
#include "toolkit/win32/Win32Canvas.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

class TWin32Panel : public IWinControlImpl, public TWin32Control {
public:
  explicit TWin32Panel(TPanel& Panel) : TWin32Control(Panel), FPanel(Panel) {
    Attach(CreateChild(WindowClass(L"VelloranPanel", CS_DBLCLKS), WS_CLIPCHILDREN,
                       WS_EX_CONTROLPARENT));
  }

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {}
  bool Focused() const override { return false; }
  bool TakesFocus() const override { return false; }

  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    switch (Msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT Paint{};
      HDC Dc = BeginPaint(Handle(), &Paint);
      TWin32Canvas Canvas(Dc, Dpi());
      FPanel.PaintTo(Canvas);
      EndPaint(Handle(), &Paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(Handle());
      ForwardMouse(Msg, WParam, LParam);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == Handle()) {
        ReleaseCapture();
      }
      ForwardMouse(Msg, WParam, LParam);
      return 0;
    default:
      if (ForwardMouse(Msg, WParam, LParam)) {
        return 0;
      }
      break;
    }
    return TWin32Control::Message(Msg, WParam, LParam);
  }

protected:
  void ApplyAppearance() override { InvalidateRect(Handle(), nullptr, FALSE); }

private:
  TPanel& FPanel;
};

} // namespace

std::unique_ptr<IControlImpl> CreateWin32Panel(TPanel& Owner) {
  return std::make_unique<TWin32Panel>(Owner);
}
