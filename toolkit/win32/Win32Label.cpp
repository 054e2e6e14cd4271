// A label: one line of text, left-aligned, on its own colour. A window of
// its own that lies below the windowed controls and lets the mouse through
// to them.

#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// The backend of TLabel. It paints its whole client area itself, so erasing is skipped, and it
// hands on any mouse message that ForwardMouse accepts, falling back to the base otherwise.
class TWin32Label : public IControlImpl, public TWin32Control {
public:
  explicit TWin32Label(TLabel& Label) : TWin32Control(Label), FLabel(Label) {
    // CS_DBLCLKS makes Windows send double-click messages, which are forwarded like the other
    // mouse messages.
    Attach(CreateChild(WindowClass(L"VelloranLabel", CS_DBLCLKS), 0));
  }

  void Changed(TControlChange Change) override { HandleChange(Change); }
  bool Windowed() const override { return false; }
  bool TakesFocus() const override { return false; }

  TPoint PreferredSize() const override {
    // Measured on the screen's context with a font made at the control's Dpi, then converted back
    // to layout pixels. The font is selected out before the context is released, so the TGdiObject
    // can delete it.
    TGdiObject<HFONT> Font(CreateFontOf(*FLabel.Font(), Dpi()));
    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, Font.Get());
    // An empty caption measures as one blank, so the label keeps its line
    // height.
    const std::wstring Text = FLabel.Caption().empty() ? L" " : ToWide(FLabel.Caption());
    SIZE Size{};
    GetTextExtentPoint32W(Dc, Text.c_str(), int(Text.size()), &Size);
    SelectObject(Dc, Old);
    ReleaseDC(nullptr, Dc);
    return {ToLayout(Size.cx), ToLayout(Size.cy)};
  }

  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    switch (Msg) {
    case WM_ERASEBKGND:
      // Returning 1 tells Windows the background is done; WM_PAINT fills every pixel, so nothing
      // flashes between erase and paint.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT Paint{};
      HDC Dc = BeginPaint(Handle(), &Paint);
      RECT Area{};
      GetClientRect(Handle(), &Area);
      // The whole client area is filled with the label's colour, not just the dirty rectangle, and
      // the text is then drawn transparently over it.
      TGdiObject<HBRUSH> Ground(CreateSolidBrush(ToColorRef(FLabel.Color())));
      FillRect(Dc, &Area, Ground.Get());
      TGdiObject<HFONT> Font(CreateFontOf(*FLabel.Font(), Dpi()));
      HGDIOBJ Old = SelectObject(Dc, Font.Get());
      SetTextColor(Dc, ToColorRef(FLabel.Font()->Color()));
      SetBkMode(Dc, TRANSPARENT);
      const std::wstring Text = ToWide(FLabel.Caption());
      // DT_NOPREFIX keeps an ampersand literal instead of underlining the next letter, and
      // DT_SINGLELINE draws the caption as one line.
      DrawTextW(Dc, Text.c_str(), int(Text.size()), &Area,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(Dc, Old);
      EndPaint(Handle(), &Paint);
      return 0;
    }
    default:
      if (ForwardMouse(Msg, WParam, LParam)) {
        return 0;
      }
      break;
    }
    return TWin32Control::Message(Msg, WParam, LParam);
  }

protected:
  void ApplyAppearance() override {
    // FALSE means no erase, since WM_PAINT repaints every pixel.
    InvalidateRect(Handle(), nullptr, FALSE);
    AccessibleCaptionChanged(*this);
  }

private:
  TLabel& FLabel;
};

} // namespace

std::unique_ptr<IControlImpl> CreateWin32Label(TLabel& Owner) {
  return std::make_unique<TWin32Label>(Owner);
}
