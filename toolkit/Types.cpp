#include "toolkit/Types.h"

#include "toolkit/Backend.h"

TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) == clSystemColor) {
    return Backend().SystemColor(static_cast<int>(Color & 0xFF));
  }
  return Color & 0x00FFFFFF;
}

TColor ClassicSystemColor(int Index) {
  switch (Index) {
  case 5: // window
    return RGB(255, 255, 255);
  case 13: // highlight
    return RGB(10, 36, 106);
  case 14: // highlight text
    return RGB(255, 255, 255);
  case 15: // button face
  case 22: // 3-D light
    return RGB(212, 208, 200);
  case 16: // button shadow
    return RGB(128, 128, 128);
  case 20: // button highlight
    return RGB(255, 255, 255);
  case 21: // 3-D dark shadow
    return RGB(64, 64, 64);
  default: // window text and the rest
    return RGB(0, 0, 0);
  }
}
