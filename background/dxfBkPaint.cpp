// What the component does on the form's paint and resize and on each tick
// of its animation timer.
#include <algorithm>
#include <cstdint>

#include "background/dxfBackGround.h"
#include "toolkit/WinApi.h"

namespace {

// The colour of the gradient band that starts at Position of Total (0 <=
// Position < Total): each channel moves from Begin's toward End's and is
// truncated, so the first band is Begin and the last stops short of End.
// The top bytes are ignored: a system colour is taken as its low RGB bytes.
TColor BandColor(int Position, int Total, TColor Begin, TColor End) {
  TColor Result = 0;
  for (const int Shift : {0, 8, 16}) {
    const std::int64_t B = (Begin >> Shift) & 0xFF;
    const std::int64_t E = (End >> Shift) & 0xFF;
    Result |= TColor((B * Total + (E - B) * Position) / Total) << Shift;
  }
  return Result;
}

} // namespace

bool TdxfBackGround::HasImages() const {
  return FBkAnimate != nullptr && FBkAnimate->FImageList != nullptr &&
         FBkAnimate->FImageList->Count() > 0;
}

void TdxfBackGround::FormPaint(TObject* /*Sender*/) {
  const int ClientHeight = FForm->ClientHeight();
  const int ClientWidth = FForm->ClientWidth();
  // A tile without width or height has nothing to step by: that background
  // is passed over for the next one, so the paint still covers the area.
  bool Painted = false;
  if (HasImages()) {
    FBkAnimate->FImageList->GetBitmap(FBkAnimate->FFrameIndex, FBkAnimate->FBitmap.get());
    Painted = PaintTiles(*FBkAnimate->FBitmap, ClientWidth, ClientHeight);
  }
  if (!Painted && FBkPicture->Graphic() != nullptr && !FBkPicture->Graphic()->Empty()) {
    Painted = PaintTiles(*FBkPicture->Bitmap(), ClientWidth, ClientHeight);
  }
  if (!Painted) {
    PaintGradient(ClientWidth, ClientHeight);
  }
  if (FOldPaint) {
    FOldPaint(FForm);
  }
}

bool TdxfBackGround::PaintTiles(TBitmap& Tile, int ClientWidth, int ClientHeight) {
  const int TileWidth = Tile.Width();
  const int TileHeight = Tile.Height();
  if (TileWidth < 1 || TileHeight < 1) {
    return false;
  }
  for (int Y = 0; Y < ClientHeight; Y += TileHeight) {
    for (int X = 0; X < ClientWidth; X += TileWidth) {
      FForm->Canvas()->Draw(X, Y, Tile);
    }
  }
  return true;
}

void TdxfBackGround::PaintGradient(int ClientWidth, int ClientHeight) {
  if (FBkColor == nullptr) {
    return;
  }
  const TColor Begin = FBkColor->BeginColor();
  const TColor End = FBkColor->EndColor();
  const TdxfFillStyle Style = FBkColor->FillStyle();
  if (Style != fsVert && Style != fsHorz) {
    return;
  }
  const int Total = Style == fsVert ? ClientHeight : ClientWidth;
  // At most 255 bands; the last may reach past the client area.
  const int Band = std::max(Total / 128, 1);
  TCanvas* Canvas = FForm->Canvas();
  for (int Position = 0; Position < Total; Position += Band) {
    const TColor Color = BandColor(Position, Total, Begin, End);
    Canvas->Brush()->SetColor(Color);
    Canvas->Pen()->SetColor(Color);
    Canvas->FillRect(Style == fsVert ? Rect(0, Position, ClientWidth, Position + Band)
                                     : Rect(Position, 0, Position + Band, ClientHeight));
  }
}

void TdxfBackGround::FormResize(TObject* Sender) {
  if (FOldResize) {
    FOldResize(Sender);
  }
  // Tiles do not depend on the size; only the gradient must be redrawn.
  if (FBkPicture->Graphic() != nullptr && !FBkPicture->Graphic()->Empty()) {
    return;
  }
  if (HasImages()) {
    return;
  }
  InvalidateRect(FForm->Handle(), nullptr, false);
}

void TdxfBackGround::AnimateTimer(TObject* /*Sender*/) {
  if (ComponentState().contains(csDesigning) || !HasImages()) {
    return;
  }
  // The paint comes later from the message loop and shows the next frame.
  InvalidateRect(FForm->Handle(), nullptr, false);
  FBkAnimate->FFrameIndex = (FBkAnimate->FFrameIndex + 1) % FBkAnimate->FImageList->Count();
}
