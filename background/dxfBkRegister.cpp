// TdxfBackGround and its settings as layouts see them. A layout writes the
// settings into the objects that the constructor made ("BkColor.BeginColor",
// "BkPicture.Data", "BkAnimate.Speed"); it never replaces them.
#include <string>

#include "background/dxfBackGround.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"

namespace {

TdxfFillStyle LayoutFillStyle(const TLayoutValue& Value) {
  if (Value.Kind != TLayoutValue::vkIdent) {
    throw EReadError("identifier expected");
  }
  if (Value.Text == "fsHorz") {
    return fsHorz;
  }
  if (Value.Text == "fsVert") {
    return fsVert;
  }
  throw EReadError("unknown value \"" + Value.Text + "\"");
}

// A property of T written through Set with the value that Convert reads.
template <class T, class A, class C> TPropertyInfo Setter(void (T::*Set)(A), C Convert) {
  return {[Set, Convert](TPersistent& Instance, const TLayoutValue& Value) {
            (static_cast<T&>(Instance).*Set)(Convert(Value));
          },
          nullptr, nullptr};
}

// A property that leads to a settings object of the component.
template <class R> TPropertyInfo Settings(R* (TdxfBackGround::*Get)() const) {
  return {nullptr,
          [Get](TPersistent& Instance) -> TPersistent* {
            return (static_cast<TdxfBackGround&>(Instance).*Get)();
          },
          nullptr};
}

template <class T> TClassInfo& Declare(TClassInfo Info) {
  TClassInfo& Registered = RegisterClass(std::move(Info));
  RegisterType(typeid(T), Registered);
  return Registered;
}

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
      .Property("FillStyle", Setter(&TdxfBkColor::SetFillStyle, LayoutFillStyle));
  Declare<TdxfBkAnimate>(TClassInfo("TdxfBkAnimate", nullptr))
      .Property("Speed", Setter(&TdxfBkAnimate::SetSpeed, LayoutInteger));
  Declare<TdxfBackGround>(
      TClassInfo("TdxfBackGround", FindClass("TComponent"),
                 [](TComponent* Owner) -> TComponent* { return new TdxfBackGround(Owner); }))
      .Property("BkColor", Settings(&TdxfBackGround::BkColor))
      .Property("BkPicture", Settings(&TdxfBackGround::BkPicture))
      .Property("BkAnimate", Settings(&TdxfBackGround::BkAnimate));
  Registered = true;
}
