#pragma once
// Draws a canvas on a GDI device context (a paint's or a memory one), in
// layout pixels scaled to the device's Dpi.

#include "toolkit/Canvas.h"
#include "toolkit/win32/Windows.h"

class TWin32Canvas : public ICanvasImpl {
public:
  TWin32Canvas(HDC Dc, int Dpi) : FDc(Dc), FDpi(Dpi) {}

  void FillRect(const TRect& Rect, TColor Color) override;
  void DrawBitmap(int X, int Y, const TBitmap& Bitmap) override;
  void TextRect(const TRect& Rect, const std::string& Text, const TFont& Font, TColor Color,
                TAlignment Alignment) override;

private:
  RECT ToDevice(const TRect& Rect) const;

  HDC FDc;
  int FDpi;
};
