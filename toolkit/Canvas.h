#pragma once
// A drawing surface. The backend, or a test, supplies what draws.

#include "toolkit/Graphic.h"
#include "toolkit/Graphics.h"

// What a canvas draws with. Colours arrive resolved to RGB.
class ICanvasImpl {
public:
  virtual ~ICanvasImpl() = default;
  // Right and bottom edges excluded.
  virtual void FillRect(const TRect& Rect, TColor Color) = 0;
  virtual void DrawBitmap(int X, int Y, const TBitmap& Bitmap) = 0;
};

class TCanvas : public TPersistent {
public:
  TBrush* Brush() { return &FBrush; }
  TPen* Pen() { return &FPen; }

  // Fills Rect with the brush colour; right and bottom edges excluded.
  void FillRect(const TRect& Rect);
  // Draws Graphic with its top-left corner at (X, Y), at its own size.
  void Draw(int X, int Y, TGraphic& Graphic);

  // A canvas draws only while something is attached: a form attaches its
  // backend's painter for the length of a paint.
  void SetImpl(ICanvasImpl* Impl) { FImpl = Impl; }
  ICanvasImpl* Impl() const { return FImpl; }

private:
  TBrush FBrush;
  TPen FPen;
  ICanvasImpl* FImpl = nullptr;
};
