#pragma once
// GDI objects made from the toolkit's descriptions.

#include "toolkit/Graphics.h"
#include "toolkit/win32/Windows.h"

// Colours resolved to a COLORREF (same layout as an RGB TColor).
COLORREF ToColorRef(TColor Color);
// A font from its description at Dpi; the caller deletes it. Height is in
// layout pixels, as Windows takes it: negative the em size, positive the
// cell.
HFONT CreateFontOf(const TFont& Font, int Dpi);

// Owns one GDI object.
template <class THandle> class TGdiObject {
public:
  TGdiObject() = default;
  explicit TGdiObject(THandle Handle) : FHandle(Handle) {}
  ~TGdiObject() { Reset(); }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  void Reset(THandle Handle = nullptr) {
    if (FHandle != nullptr) {
      DeleteObject(FHandle);
    }
    FHandle = Handle;
  }
  THandle Get() const { return FHandle; }

private:
  THandle FHandle = nullptr;
};
