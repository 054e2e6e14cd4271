#pragma once
// A drawing surface. The backend, or a test, supplies what draws.

#include <string>

#include "toolkit/Graphic.h"
#include "toolkit/Graphics.h"

// What a canvas draws with. Colours arrive resolved to RGB.
class ICanvasImpl {
public:
  virtual ~ICanvasImpl() = default;
  // Right and bottom edges excluded.
  virtual void FillRect(const TRect& Rect, TColor Color) = 0;
  virtual void DrawBitmap(int X, int Y, const TBitmap& Bitmap) = 0;
  // Text on one line in Font and Color, centred vertically in Rect, placed
  // across it as Alignment says, clipped to Rect.
  virtual void TextRect(const TRect& Rect, const std::string& Text, const TFont& Font, TColor Color,
                        TAlignment Alignment) = 0;
};

class TCanvas : public TPersistent {
public:
  TBrush* Brush() { return &FBrush; }
  TPen* Pen() { return &FPen; }
  TFont* Font() { return &FFont; }

  // Fills Rect with the brush colour; right and bottom edges excluded.
  void FillRect(const TRect& Rect);
  // Draws Graphic with its top-left corner at (X, Y), at its own size.
  void Draw(int X, int Y, TGraphic& Graphic);
  // Writes Text on one line in the font, centred vertically in Rect and
  // placed across it as Alignment says; nothing outside Rect is touched.
  void TextRect(const TRect& Rect, const std::string& Text, TAlignment Alignment);

  // A canvas draws only while something is attached: a form attaches its
  // backend's painter for the length of a paint.
  void SetImpl(ICanvasImpl* Impl) { FImpl = Impl; }
  ICanvasImpl* Impl() const { return FImpl; }

private:
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
  ICanvasImpl* FImpl = nullptr;
};
