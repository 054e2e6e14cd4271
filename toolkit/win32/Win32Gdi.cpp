/*
 * Turns the toolkit's colour and font descriptions into GDI values. A colour goes through
 * ColorToRGB, and a font is created at a given resolution, with its style flags mapped onto
 * CreateFontW's arguments.
 */
#include "toolkit/win32/Win32Gdi.h"

#include "toolkit/win32/Win32Dpi.h"
#include "toolkit/win32/Win32Text.h"

COLORREF ToColorRef(TColor Color) {
  // The mask keeps only the low 24 bits, the red, green and blue bytes that a COLORREF uses.
  return COLORREF(ColorToRGB(Color) & 0xFFFFFF);
}

HFONT CreateFontOf(const TFont& Font, int Dpi) {
  const TFontStyles& Style = Font.Style();
  // ToDevice scales the layout height to Dpi. A width of 0 lets Windows choose the width that goes
  // with that height.
  return CreateFontW(ToDevice(Font.Height(), Dpi), 0, 0, 0,
                     Style.contains(fsBold) ? FW_BOLD : FW_NORMAL, Style.contains(fsItalic),
                     Style.contains(fsUnderline), Style.contains(fsStrikeOut), BYTE(Font.Charset()),
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, ToWide(Font.Name()).c_str());
}
