#pragma once
// A form of a chosen client size that a background component can sit on,
// painted into a recording canvas.

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "background/dxfBackGround.h"
#include "tests/support/RecordingCanvas.h"
#include "toolkit/Forms.h"
#include "toolkit/ImageList.h"
#include "toolkit/Picture.h"

inline TBitmap SolidBitmap(int Width, int Height, TColor Color) {
  TBitmap Bitmap;
  Bitmap.SetSize(Width, Height);
  Bitmap.Fill(Color);
  return Bitmap;
}

inline std::unique_ptr<TPicture> SolidPicture(int Width, int Height, TColor Color) {
  auto Picture = std::make_unique<TPicture>();
  Picture->SetGraphic(std::make_unique<TBitmap>(SolidBitmap(Width, Height, Color)));
  return Picture;
}

class BackgroundTest : public ::testing::Test {
protected:
  BackgroundTest() : Form(std::make_unique<TForm>(nullptr)) {}

  // The component, owned by the form.
  TdxfBackGround* Place() { return new TdxfBackGround(Form.get()); }

  ::testing::AssertionResult SetClientSize(int Width, int Height) {
    Form->SetClientWidth(Width);
    Form->SetClientHeight(Height);
    if (Form->ClientWidth() != Width || Form->ClientHeight() != Height)
      return ::testing::AssertionFailure()
             << "client size " << Form->ClientWidth() << " x " << Form->ClientHeight();
    return ::testing::AssertionSuccess();
  }

  // One paint of the form, as the backend asks for it.
  const RecordingCanvas& Paint() {
    Recorder = RecordingCanvas();
    Recorder.Watched = Form->Canvas();
    Form->DoPaint(Recorder);
    return Recorder;
  }

  // Paints, and tells which tile came first by its top-left pixel (clNone
  // when nothing was tiled).
  TColor FirstTile() {
    const RecordingCanvas& Painted = Paint();
    return Painted.Draws.empty() ? clNone : Painted.Draws.front().Corner;
  }

  // An image list owned by the form, one Width x Height image per colour.
  TImageList* ImageListOf(std::initializer_list<TColor> Colors, int Width = 10, int Height = 10) {
    auto* List = new TImageList(Form.get());
    List->SetSize(Width, Height);
    for (TColor Color : Colors)
      List->Add(SolidBitmap(Width, Height, Color));
    return List;
  }

  std::unique_ptr<TForm> Form;
  RecordingCanvas Recorder;
};
