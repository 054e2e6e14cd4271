/*
 * Layout rectangles are scaled to device pixels by the canvas's Dpi, and fills, bitmaps and
 * single-line text are drawn with GDI on the given device context. A bitmap whose device size
 * differs from its own is first resampled to the nearest pixel. A fully opaque bitmap goes
 * straight to the device; any other is blended pixel by pixel in a DIB section over a copy of what
 * the device already shows. Text drawing saves and restores the context, so its font, colours and
 * clip are left as they were.
 */
#include "toolkit/win32/Win32Canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/win32/Win32Dpi.h"
#include "toolkit/win32/Win32Gdi.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// The negative height makes the DIB top-down, so row 0 of a pixel vector is the top row.
BITMAPINFO TopDownInfo(int Width, int Height) {
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = Width;
  Info.bmiHeader.biHeight = -Height;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  return Info;
}

// Channels are mixed by Over's alpha, rounded to nearest: at alpha 128, 200 over 100 gives (25600
// + 12700 + 127) / 255 = 150. The result's alpha byte is zero.
std::uint32_t Blend(std::uint32_t Over, std::uint32_t Under) {
  const std::uint32_t Alpha = Over >> 24;
  auto Channel = [&](int Shift) {
    const std::uint32_t A = (Over >> Shift) & 0xFF;
    const std::uint32_t B = (Under >> Shift) & 0xFF;
    return ((A * Alpha + B * (255 - Alpha) + 127) / 255) << Shift;
  };
  return Channel(16) | Channel(8) | Channel(0);
}

// Pixels of a Width x Height image grown (or shrunk) to To.cx x To.cy,
// each taking the nearest source pixel: pictures stay crisp.
std::vector<std::uint32_t> Resampled(const std::vector<std::uint32_t>& Source, int Width,
                                     int Height, SIZE To) {
  std::vector<std::uint32_t> Result(std::size_t(To.cx) * std::size_t(To.cy));
  for (int Y = 0; Y < To.cy; ++Y) {
    // Rounded down (MulDiv would round to nearest and step past the end).
    const std::size_t Row = std::size_t(Y) * std::size_t(Height) / std::size_t(To.cy);
    for (int X = 0; X < To.cx; ++X) {
      const std::size_t Column = std::size_t(X) * std::size_t(Width) / std::size_t(To.cx);
      Result[std::size_t(Y) * std::size_t(To.cx) + std::size_t(X)] =
          Source[Row * std::size_t(Width) + Column];
    }
  }
  return Result;
}

} // namespace

RECT TWin32Canvas::ToDevice(const TRect& Rect) const {
  // Edges scale on their own, so that shapes that meet in layout pixels
  // still meet on the device.
  return RECT{::ToDevice(Rect.Left, FDpi), ::ToDevice(Rect.Top, FDpi), ::ToDevice(Rect.Right, FDpi),
              ::ToDevice(Rect.Bottom, FDpi)};
}

void TWin32Canvas::FillRect(const TRect& Rect, TColor Color) {
  // Empty or inverted rectangles draw nothing.
  if (Rect.Width() <= 0 || Rect.Height() <= 0) {
    return;
  }
  const RECT Area = ToDevice(Rect);
  TGdiObject<HBRUSH> Brush(CreateSolidBrush(ToColorRef(Color)));
  ::FillRect(FDc, &Area, Brush.Get());
}

void TWin32Canvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
  if (Bitmap.Empty()) {
    return;
  }
  const RECT Area = ToDevice(TRect{X, Y, X + Bitmap.Width(), Y + Bitmap.Height()});
  const int Width = Area.right - Area.left;
  const int Height = Area.bottom - Area.top;
  // Rounding the edges can leave a tiny bitmap with no device pixels; then nothing is drawn.
  if (Width <= 0 || Height <= 0) {
    return;
  }
  X = Area.left;
  Y = Area.top;
  // TBitmap's 0xAARRGGBB words are a top-down 32-bit DIB's layout. Pixels
  // that are not opaque are blended here over what the device shows:
  // AlphaBlend would need msimg32.
  std::vector<std::uint32_t> Scaled;
  if (Width != Bitmap.Width() || Height != Bitmap.Height()) {
    Scaled = Resampled(Bitmap.Pixels(), Bitmap.Width(), Bitmap.Height(), SIZE{Width, Height});
  }
  const auto& Source = Scaled.empty() ? Bitmap.Pixels() : Scaled;
  // One pixel that is not fully opaque sends the whole bitmap through the slower blend path.
  const bool Opaque =
      std::all_of(Source.begin(), Source.end(), [](std::uint32_t P) { return (P >> 24) == 0xFF; });
  BITMAPINFO Info = TopDownInfo(Width, Height);
  if (Opaque) {
    SetDIBitsToDevice(FDc, X, Y, DWORD(Width), DWORD(Height), 0, 0, 0, UINT(Height), Source.data(),
                      &Info, DIB_RGB_COLORS);
    return;
  }
  void* Bits = nullptr;
  HDC Memory = CreateCompatibleDC(FDc);
  HBITMAP Section = CreateDIBSection(FDc, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Memory, Section);
  // What the device shows under the area is copied in, and GdiFlush ensures that copy has finished
  // before Bits is read.
  BitBlt(Memory, 0, 0, Width, Height, FDc, X, Y, SRCCOPY);
  GdiFlush();
  auto* Under = static_cast<std::uint32_t*>(Bits);
  // Source holds exactly Width x Height pixels, the size of the section, whether it was resampled
  // or already matched.
  for (std::size_t I = 0; I < Source.size(); ++I) {
    Under[I] = Blend(Source[I], Under[I]);
  }
  BitBlt(FDc, X, Y, Width, Height, Memory, 0, 0, SRCCOPY);
  // The section is deselected before it is deleted, since GDI does not delete a bitmap still
  // selected into a context.
  SelectObject(Memory, Old);
  DeleteObject(Section);
  DeleteDC(Memory);
}

void TWin32Canvas::TextRect(const TRect& Rect, const std::string& Text, const TFont& Font,
                            TColor Color, TAlignment Alignment) {
  // Any alignment other than left or right is centred.
  UINT Across = DT_CENTER;
  if (Alignment == taLeftJustify) {
    Across = DT_LEFT;
  } else if (Alignment == taRightJustify) {
    Across = DT_RIGHT;
  }
  RECT Area = ToDevice(Rect);
  TGdiObject<HFONT> Handle(CreateFontOf(Font, FDpi));
  // RestoreDC undoes the clip, font, colour and background mode together, and it runs before
  // Handle goes out of scope, so the font is no longer selected then.
  const int Saved = SaveDC(FDc);
  IntersectClipRect(FDc, Area.left, Area.top, Area.right, Area.bottom);
  SelectObject(FDc, Handle.Get());
  SetTextColor(FDc, ToColorRef(Color));
  SetBkMode(FDc, TRANSPARENT);
  const std::wstring Chars = ToWide(Text);
  // DT_VCENTER only works together with DT_SINGLELINE; DT_NOPREFIX draws an ampersand as itself.
  DrawTextW(FDc, Chars.c_str(), int(Chars.size()), &Area,
            Across | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(FDc, Saved);
}
