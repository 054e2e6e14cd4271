#pragma once
// A list of images of one size, drawn on a background colour.

#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Graphic.h"

class TImageList : public TComponent {
public:
  explicit TImageList(TComponent* AOwner);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Sets the image size; the list must be empty.
  void SetSize(int AWidth, int AHeight);

  int Count() const { return static_cast<int>(FImages.size()); }
  // Adds Image, cut or extended to the list's size; pixels with alpha 0 are
  // transparent. Returns the new image's index.
  int Add(const TBitmap& Image);
  void Delete(int Index);

  // Gives Image the list's size and draws image Index on the background
  // colour. An index that the list does not hold leaves Image as it was.
  void GetBitmap(int Index, TBitmap* Image) const;

  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value) { FBkColor = Value; }
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value) { FBlendColor = Value; }

private:
  int FWidth = 16;
  int FHeight = 16;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  std::vector<TBitmap> FImages;
};
