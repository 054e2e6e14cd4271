// TdxfBackGround and its settings as layouts see them. A layout writes the
// settings into the objects that the constructor made ("BkColor.BeginColor",
// "BkPicture.Data", "BkAnimate.Speed"); it never replaces them.
#include "background/dxfBackGround.h"
#include "toolkit/Layout.h"
#include "toolkit/LayoutProperties.h"

namespace {

using namespace LayoutProperties;

const TNames<TdxfFillStyle> FillStyles{{"fsHorz", fsHorz}, {"fsVert", fsVert}};

} // namespace

void RegisterBackgroundClasses() {
  static bool Registered = false;
  if (Registered) {
    return;
  }
  RegisterToolkitClasses();
  Declare<TdxfBkColor>(TClassInfo("TdxfBkColor", nullptr))
      .Property("BeginColor", Setter(&TdxfBkColor::SetBeginColor, LayoutColor))
      .Property("EndColor", Setter(&TdxfBkColor::SetEndColor, LayoutColor))
      .Property("FillStyle", Setter(&TdxfBkColor::SetFillStyle, FillStyles));
  Declare<TdxfBkAnimate>(TClassInfo("TdxfBkAnimate", nullptr))
      .Property("Speed", Setter(&TdxfBkAnimate::SetSpeed, LayoutInteger));
  Declare<TdxfBackGround>(
      TClassInfo("TdxfBackGround", FindClass("TComponent"), Creates<TdxfBackGround>()))
      .Property("BkColor", Settings(&TdxfBackGround::BkColor))
      .Property("BkPicture", Settings(&TdxfBackGround::BkPicture))
      .Property("BkAnimate", Settings(&TdxfBackGround::BkAnimate));
  Registered = true;
}
