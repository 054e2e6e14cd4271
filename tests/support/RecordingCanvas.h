#pragma once
// A canvas implementation that records every drawing call, for exact checks
// of what a painter asked for.

#include <string>
#include <vector>

#include "toolkit/Canvas.h"

class RecordingCanvas : public ICanvasImpl {
public:
  struct Fill {
    TRect Rect;
    TColor Color;
    // The watched canvas's pen colour at the fill (clNone when none is watched).
    TColor PenColor = clNone;
  };
  struct Draw {
    int X;
    int Y;
    int Width;
    int Height;
    // The bitmap's top-left pixel, telling apart which bitmap was drawn.
    TColor Corner = clNone;
  };

  struct Text {
    TRect Rect;
    std::string Chars;
    std::string FontName;
    TColor Color;
    TAlignment Alignment;
  };

  void FillRect(const TRect& Rect, TColor Color) override {
    Fills.push_back({Rect, Color, Watched ? Watched->Pen()->Color() : clNone});
  }
  void DrawBitmap(int X, int Y, const TBitmap& Bitmap) override {
    Draws.push_back(
        {X, Y, Bitmap.Width(), Bitmap.Height(), Bitmap.Empty() ? clNone : Bitmap.PixelColor(0, 0)});
  }

  void TextRect(const TRect& Rect, const std::string& Chars, const TFont& Font, TColor Color,
                TAlignment Alignment) override {
    Texts.push_back({Rect, Chars, Font.Name(), Color, Alignment});
  }

  // The canvas that draws through this one, whose pen the fills record.
  TCanvas* Watched = nullptr;
  std::vector<Fill> Fills;
  std::vector<Draw> Draws;
  std::vector<Text> Texts;
};
