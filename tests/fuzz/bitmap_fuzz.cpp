// The BMP reader on any bytes: it loads a bitmap whose every pixel can be
// read, or raises EReadError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "toolkit/Graphic.h"
#include "toolkit/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TBitmap Bitmap;
  try {
    Bitmap.LoadFromBytes(std::span<const std::uint8_t>(Data, Size));
  } catch (const EReadError&) {
    return 0;
  }
  // Every pixel that the size promises is there.
  if (Bitmap.Width() < 0 || Bitmap.Height() < 0 ||
      Bitmap.Pixels().size() != std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height()))
    std::abort();
  if (!Bitmap.Empty()) {
    volatile std::uint32_t Corner = Bitmap.Pixel(Bitmap.Width() - 1, Bitmap.Height() - 1);
    (void)Corner;
  }
  return 0;
}
