/*
 * Keeps images of one size in a list and draws them over a background. Add copies the top-left
 * part of an image into a transparent bitmap of the list's size. GetBitmap fills the target with
 * the background colour and blends the stored image over it, source over destination, with
 * straight alpha.
 */
#include "toolkit/ImageList.h"

#include <algorithm>

#include "toolkit/SysUtils.h"

namespace {

std::uint32_t Channel(std::uint32_t Argb, int Shift) {
  return (Argb >> Shift) & 0xFF;
}

// Source over Dest, both with straight (not premultiplied) alpha.
std::uint32_t Blend(std::uint32_t Source, std::uint32_t Dest) {
  const std::uint32_t SourceAlpha = Channel(Source, 24);
  const std::uint32_t DestAlpha = Channel(Dest, 24);
  // Out alpha and colours scaled by 255 * 255 to stay in integers.
  const std::uint32_t DestWeight = DestAlpha * (255 - SourceAlpha);
  const std::uint32_t OutAlpha = SourceAlpha * 255 + DestWeight;
  // When both pixels are fully transparent the result is transparent black, which also avoids
  // dividing by zero.
  if (OutAlpha == 0)
    return 0;
  // Worked example: 0x80FF0000 over opaque 0xFF0000FF gives DestWeight 255 * 127 and OutAlpha
  // 65025, hence alpha 255. Red is (8323200 + 32512) / 65025 = 128 and blue is 127, so the result
  // is 0xFF80007F.
  std::uint32_t Result = (OutAlpha + 127) / 255 << 24;
  for (int Shift : {16, 8, 0}) {
    const std::uint32_t Mixed =
        Channel(Source, Shift) * SourceAlpha * 255 + Channel(Dest, Shift) * DestWeight;
    // Adding half the divisor before dividing rounds to the nearest value.
    Result |= (Mixed + OutAlpha / 2) / OutAlpha << Shift;
  }
  return Result;
}

} // namespace

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TImageList::SetSize(int AWidth, int AHeight) {
  if (AWidth < 1 || AHeight < 1)
    throw Exception("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight)
    return;
  // Images of the old size have no place in the list.
  FImages.clear();
  FWidth = AWidth;
  FHeight = AHeight;
}

int TImageList::Add(const TBitmap& Image) {
  TBitmap Sized;
  Sized.SetSize(FWidth, FHeight);
  Sized.Fill(clNone);
  for (int Y = 0; Y < std::min(FHeight, Image.Height()); ++Y)
    for (int X = 0; X < std::min(FWidth, Image.Width()); ++X)
      Sized.SetPixel(X, Y, Image.Pixel(X, Y));
  FImages.push_back(std::move(Sized));
  return Count() - 1;
}

void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count())
    throw Exception("Invalid ImageList Index");
  FImages.erase(FImages.begin() + Index);
}

void TImageList::GetBitmap(int Index, TBitmap* Image) const {
  // A null target or an index out of range is ignored here, while Delete raises an exception for a
  // bad index.
  if (!Image || Index < 0 || Index >= Count())
    return;
  Image->SetSize(FWidth, FHeight);
  Image->Fill(FBkColor);
  const TBitmap& Source = FImages[Index];
  for (int Y = 0; Y < FHeight; ++Y)
    for (int X = 0; X < FWidth; ++X)
      Image->SetPixel(X, Y, Blend(Source.Pixel(X, Y), Image->Pixel(X, Y)));
}
