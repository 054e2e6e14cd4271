#pragma once
// The text engine of the Win32 views: Uniscribe's ScriptString functions
// shape a row whole, with bidi ordering (a paragraph in the direction of
// its first letter) and fallback fonts for characters that the window's
// font lacks, and answer where its carets and selection spans lie.

#include <memory>
#include <string_view>

#include "toolkit/TextShaper.h"
#include "toolkit/win32/Windows.h"

// A row as Uniscribe shaped it, which only the Win32 backend draws.
class TWin32ShapedRow : public TShapedRow {
public:
  // Draws the row with its left edge at X and its top at Y into the device
  // context it was shaped on, in Colour, only inside Clip: a selection is
  // drawn by clipping the same shaped row, never by shaping pieces of it.
  virtual void Draw(int X, int Y, const RECT& Clip, COLORREF Colour) const = 0;
};

class TWin32Shaper : public ITextShaper {
public:
  // Shapes with the font selected into Dc at the time; the rows it makes
  // draw into whatever bitmap Dc holds when they are drawn.
  explicit TWin32Shaper(HDC Dc) : FDc(Dc) {}

  TTextExtent Measure(std::u16string_view Chars) const override;
  std::unique_ptr<TShapedRow> Shape(std::u16string_view Chars) const override;
  std::unique_ptr<TWin32ShapedRow> ShapeRow(std::u16string_view Chars) const;

private:
  HDC FDc;
};
