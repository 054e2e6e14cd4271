#pragma once
// A non-visual component that paints the background of the form it sits on:
// the frames of an image list, tiled, or else a picture, tiled, or else a
// two-colour gradient. It takes over the form's OnPaint and OnResize and
// chains to the handlers they held.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphic.h"
#include "toolkit/ImageList.h"
#include "toolkit/Picture.h"

class TdxfBackGround;

enum TdxfFillStyle : std::uint8_t { fsHorz = 0, fsVert = 1 };

// The forms that carry a background component, one entry per live component.
class TdxfBkCount : public TObject {
public:
  void AddForm(TForm* AForm);
  // Deletes the first entry for AForm, if there is one.
  void RemoveForm(TForm* AForm);
  bool FormExists(TForm* AForm) const;
  const std::vector<TForm*>& Forms() const { return FForms; }

private:
  std::vector<TForm*> FForms;
};

// Created by the module's start-up before any form exists, freed by its
// shutdown after the forms are gone.
extern TdxfBkCount* BkCount;
void dxfBackGroundInitialization();
void dxfBackGroundFinalization();

// Gradient settings. A change repaints through the component's FormResize.
class TdxfBkColor : public TPersistent {
public:
  TColor BeginColor() const { return FBeginColor; }
  void SetBeginColor(TColor Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);
  TdxfFillStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TdxfFillStyle Value);

private:
  void Changed();

  TColor FBeginColor = clBlue;
  TColor FEndColor = clBlack;
  TdxfFillStyle FFillStyle = fsVert;
  TdxfBackGround* FBackGround = nullptr;

  friend class TdxfBackGround;
};

// Animation settings: the image list whose frames are shown in turn, the
// speed, the timer that advances the frame and the bitmap a frame is copied
// into for painting.
class TdxfBkAnimate : public TPersistent {
public:
  TdxfBkAnimate();
  // Frees the timer, which stops it, and the frame bitmap; not the list.
  ~TdxfBkAnimate() override;
  TdxfBkAnimate(const TdxfBkAnimate&) = delete;
  TdxfBkAnimate& operator=(const TdxfBkAnimate&) = delete;

  TImageList* ImageList() const { return FImageList; }
  // Gives the list the form's present colour as background and blend colour.
  void SetImageList(TImageList* Value);
  int Speed() const { return FSpeed; }
  // Clamped to 1..1000; the timer ticks every 1001 - Speed ms.
  void SetSpeed(int Value);

  TTimer* Timer() const { return FTimer.get(); }

private:
  TImageList* FImageList = nullptr;
  int FSpeed = 700;
  // The bitmap is made before the timer; the timer goes first.
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TTimer> FTimer;
  int FFrameIndex = 0;
  TForm* FForm = nullptr;

  friend class TdxfBackGround;
};

class TdxfBackGround : public TComponent {
public:
  // AOwner must be a TForm; a form takes one background component only.
  explicit TdxfBackGround(TComponent* AOwner);
  ~TdxfBackGround() override;

  void Notification(TComponent* AComponent, TOperation Operation) override;

  TdxfBkColor* BkColor() const { return FBkColor.get(); }
  // Takes Value over as it is (not tied to this component or its form) and
  // frees the settings it replaces. Nothing is repainted.
  void SetBkColor(std::unique_ptr<TdxfBkColor> Value);
  TPicture* BkPicture() const { return FBkPicture.get(); }
  // Copies Value's graphic; nullptr empties the picture. Nothing is repainted.
  void SetBkPicture(const TPicture* Value);
  TdxfBkAnimate* BkAnimate() const { return FBkAnimate.get(); }
  // As SetBkColor: Value's form and timer handler are left unset.
  void SetBkAnimate(std::unique_ptr<TdxfBkAnimate> Value);

  // The handlers installed on the form and on the animation timer.
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void AnimateTimer(TObject* Sender);

private:
  // The destruction steps; a constructor that fails runs them as well.
  void Release();
  // Tiles Tile over the client area; false when it has no size to step by.
  bool PaintTiles(TBitmap& Tile, int ClientWidth, int ClientHeight);
  void PaintGradient(int ClientWidth, int ClientHeight);
  bool HasImages() const;

  TForm* FForm = nullptr;
  std::unique_ptr<TdxfBkColor> FBkColor;
  std::unique_ptr<TPicture> FBkPicture;
  std::unique_ptr<TdxfBkAnimate> FBkAnimate;
  TNotifyEvent FOldPaint;
  TNotifyEvent FOldResize;

  friend class TdxfBkColor;
};

// Makes TdxfBackGround and its settings known to layouts.
void RegisterBackgroundClasses();
