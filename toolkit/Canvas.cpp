/*
 * Forwards drawing to the attached painter, with brush and font colours resolved to RGB; each call
 * does nothing while no painter is attached, and empty bitmaps or empty text are skipped.
 */
#include "toolkit/Canvas.h"

void TCanvas::FillRect(const TRect& Rect) {
  if (FImpl)
    FImpl->FillRect(Rect, ColorToRGB(FBrush.Color()));
}

void TCanvas::Draw(int X, int Y, TGraphic& Graphic) {
  // Bitmaps are the only graphics that anything here draws.
  const auto* Bitmap = dynamic_cast<const TBitmap*>(&Graphic);
  if (FImpl && Bitmap && !Bitmap->Empty())
    FImpl->DrawBitmap(X, Y, *Bitmap);
}

void TCanvas::TextRect(const TRect& Rect, const std::string& Text, TAlignment Alignment) {
  if (FImpl && !Text.empty())
    FImpl->TextRect(Rect, Text, FFont, ColorToRGB(FFont.Color()), Alignment);
}
