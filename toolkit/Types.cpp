#include "toolkit/Types.h"

#include "toolkit/Backend.h"

TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) == clSystemColor) {
    return Backend().SystemColor(static_cast<int>(Color & 0xFF));
  }
  return Color & 0x00FFFFFF;
}
