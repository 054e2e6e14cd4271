#pragma once
// A picture: a holder for one graphic, as a layout stores it.

#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/Graphic.h"

class TPicture : public TPersistent {
public:
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> Value) { FGraphic = std::move(Value); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // The picture in bitmap form. A graphic of another kind is given up for a
  // new, empty bitmap; an empty picture gets an empty bitmap.
  TBitmap* Bitmap();

  // Duplicates Source's graphic; nullptr (or an empty Source) empties this.
  void Assign(const TPicture* Source);

  // Reads the layout's picture data: the graphic's class name as a
  // length-prefixed string, a 32-bit little-endian byte count, then the
  // graphic's file. Raises EReadError on damaged data or an unknown class.
  void LoadFromData(std::span<const std::uint8_t> Data);

private:
  std::unique_ptr<TGraphic> FGraphic;
};
