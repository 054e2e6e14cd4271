#pragma once
// A graphic that is not a bitmap, for the places that treat other kinds apart
// (a picture asked for its bitmap form gives such a graphic up).

#include "toolkit/Graphic.h"

class TOtherGraphic : public TGraphic {
public:
  int Width() const override { return 32; }
  int Height() const override { return 32; }
  bool Empty() const override { return false; }
  std::string ClassName() const override { return "TOtherGraphic"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TOtherGraphic>(); }
  void LoadFromBytes(std::span<const std::uint8_t>) override {}
};
