/*
 * Decodes BMP files into TBitmap's 0xAARRGGBB pixel words and implements TBitmap's resizing,
 * filling and colour conversion. TBmpBytes wraps the file so that every field read is
 * range-checked, and a failed check raises EReadError through Damaged. ReadBmp checks the headers
 * in order, reads either the palette or the 32-bit channel masks, and then converts each raster
 * row into the top-down pixel array. LoadFromBytes replaces a bitmap's size and pixels only after
 * decoding has succeeded, so a damaged file leaves the bitmap as it was.
 */
#include "toolkit/Graphic.h"

#include <algorithm>
#include <iterator>

#include "toolkit/SysUtils.h"

namespace {

// A header that asks for more is taken for damage rather than allocated.
constexpr std::uint64_t MaxPixels = 64ull * 1024 * 1024;

// The file header is 14 bytes long, so the information header starts at offset 14 and each of its
// fields sits at 14 plus the field's own offset (width at 18, height at 22).
constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
// ORed into a pixel word to make it fully opaque; on its own it is opaque black.
constexpr std::uint32_t OpaqueAlpha = 0xFF000000;

[[noreturn]] void Damaged(const std::string& Why) {
  throw EReadError("Bitmap image is not valid: " + Why);
}

// The file's bytes; every read checks that it stays inside them.
class TBmpBytes {
public:
  explicit TBmpBytes(std::span<const std::uint8_t> Data) : FData(Data) {}

  std::uint64_t Size() const { return FData.size(); }

  void Need(std::uint64_t Offset, std::uint64_t Count, const std::string& What) const {
    // The check subtracts from the size instead of adding Offset + Count, so a huge Count taken
    // from a header cannot wrap around and pass.
    if (Offset > FData.size() || Count > FData.size() - Offset)
      Damaged(What + " is cut short");
  }
  std::uint8_t U8(std::uint64_t Offset, const std::string& What) const {
    Need(Offset, 1, What);
    return FData[Offset];
  }
  std::uint16_t U16(std::uint64_t Offset, const std::string& What) const {
    Need(Offset, 2, What);
    // Little-endian, as every field of the file is.
    return std::uint16_t(FData[Offset] | FData[Offset + 1] << 8);
  }
  std::uint32_t U32(std::uint64_t Offset, const std::string& What) const {
    Need(Offset, 4, What);
    return std::uint32_t(FData[Offset]) | std::uint32_t(FData[Offset + 1]) << 8 |
           std::uint32_t(FData[Offset + 2]) << 16 | std::uint32_t(FData[Offset + 3]) << 24;
  }
  std::int32_t I32(std::uint64_t Offset, const std::string& What) const {
    return static_cast<std::int32_t>(U32(Offset, What));
  }
  // Count bytes from Offset, checked once for a whole run of reads.
  std::span<const std::uint8_t> Bytes(std::uint64_t Offset, std::uint64_t Count,
                                      const std::string& What) const {
    Need(Offset, Count, What);
    return FData.subspan(Offset, Count);
  }

private:
  std::span<const std::uint8_t> FData;
};

// How the fourth byte of a 32-bit pixel is read.
enum TAlphaRule {
  arOpaque,     // no alpha channel
  arAlpha,      // declared alpha channel
  arUnlessZero, // plain 32-bit: writers often leave the byte 0, meaning opaque
};

struct TDecoded {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// Decides how 32-bit pixels get their alpha. Only the 8-bit-per-channel layout is accepted: red in
// bits 16-23, green in 8-15, blue in 0-7, and alpha either absent or in 24-31. Any other set of
// masks raises EReadError, so the pixel loop can read each channel at a fixed byte.
TAlphaRule ReadMasks(const TBmpBytes& Bytes, std::uint32_t HeaderSize, std::uint32_t Compression) {
  if (Compression == BI_RGB)
    return arUnlessZero;
  // The masks follow a plain header and lie inside the V4 and V5 headers.
  const std::uint64_t At = FileHeaderSize + 40;
  const std::string What = "colour mask";
  const std::uint32_t Red = Bytes.U32(At, What);
  const std::uint32_t Green = Bytes.U32(At + 4, What);
  const std::uint32_t Blue = Bytes.U32(At + 8, What);
  // A 40-byte header is followed by only three masks, so an alpha mask is looked for only inside
  // the larger headers.
  const std::uint32_t Alpha = HeaderSize > 40 ? Bytes.U32(At + 12, What) : 0;
  if (Red != 0x00FF0000 || Green != 0x0000FF00 || Blue != 0x000000FF ||
      (Alpha != 0 && Alpha != 0xFF000000))
    Damaged("colour masks other than 8 bits per channel are not supported");
  return Alpha ? arAlpha : arOpaque;
}

// A ColorsUsed of 0 means the full table for the depth: 256 entries at 8 bits, 16 at 4 bits. A
// smaller count gives a shorter table, and ReadBmp rejects any pixel that indexes past it.
std::vector<std::uint32_t> ReadPalette(const TBmpBytes& Bytes, std::uint32_t HeaderSize,
                                       int BitCount, std::uint32_t ColorsUsed) {
  const std::uint32_t MaxColors = 1u << BitCount;
  const std::uint32_t Count = ColorsUsed == 0 ? MaxColors : ColorsUsed;
  if (Count > MaxColors)
    Damaged("colour table of " + std::to_string(Count) + " entries for " +
            std::to_string(BitCount) + " bits per pixel");
  const auto Table = Bytes.Bytes(FileHeaderSize + HeaderSize, 4ull * Count, "colour table");
  std::vector<std::uint32_t> Palette(Count);
  for (std::uint32_t I = 0; I < Count; ++I) {
    const auto* Quad = &Table[4 * I]; // blue, green, red, reserved
    // The reserved byte of each entry is ignored, and every palette colour is made opaque.
    Palette[I] = OpaqueAlpha | std::uint32_t(Quad[2]) << 16 | std::uint32_t(Quad[1]) << 8 | Quad[0];
  }
  return Palette;
}

TDecoded ReadBmp(std::span<const std::uint8_t> Data) {
  const TBmpBytes Bytes(Data);
  if (Bytes.U8(0, "file header") != 'B' || Bytes.U8(1, "file header") != 'M')
    Damaged("the file does not begin with \"BM\"");
  const std::uint32_t OffBits = Bytes.U32(10, "file header");

  const std::string Info = "information header";
  const std::uint32_t HeaderSize = Bytes.U32(FileHeaderSize, Info);
  if (HeaderSize != 40 && HeaderSize != 108 && HeaderSize != 124)
    Damaged("information header of " + std::to_string(HeaderSize) + " bytes is not supported");
  // The whole header is checked at once, so the fixed offsets below, up to ColorsUsed at 46, all
  // lie inside the file.
  Bytes.Need(FileHeaderSize, HeaderSize, Info);
  const std::int32_t Width = Bytes.I32(18, Info);
  const std::int32_t Height = Bytes.I32(22, Info);
  const std::uint16_t Planes = Bytes.U16(26, Info);
  const int BitCount = Bytes.U16(28, Info);
  const std::uint32_t Compression = Bytes.U32(30, Info);
  const std::uint32_t ColorsUsed = Bytes.U32(46, Info);

  if (Planes != 1)
    Damaged(std::to_string(Planes) + " colour planes");
  // Negative heights mark top-down rows.
  const std::int64_t Rows = Height < 0 ? -std::int64_t(Height) : Height;
  if (Width <= 0 || Rows == 0)
    Damaged("image size " + std::to_string(Width) + " x " + std::to_string(Height));
  // MaxPixels allows 64 Mi pixels, which is 256 MB of words; both factors are widened so the
  // product cannot overflow.
  if (std::uint64_t(Width) * std::uint64_t(Rows) > MaxPixels)
    Damaged("image size " + std::to_string(Width) + " x " + std::to_string(Rows) + " is too large");
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24 && BitCount != 32)
    Damaged(std::to_string(BitCount) + " bits per pixel are not supported");
  if (Compression != BI_RGB && !(Compression == BI_BITFIELDS && BitCount == 32))
    Damaged("compression " + std::to_string(Compression) + " is not supported");

  std::vector<std::uint32_t> Palette;
  TAlphaRule AlphaRule = arOpaque;
  // HeadersEnd is where the headers, the palette and any separate masks end; the pixel data must
  // not start before it.
  std::uint64_t HeadersEnd = FileHeaderSize + HeaderSize;
  if (BitCount <= 8) {
    Palette = ReadPalette(Bytes, HeaderSize, BitCount, ColorsUsed);
    HeadersEnd += 4ull * Palette.size();
  } else if (BitCount == 32) {
    AlphaRule = ReadMasks(Bytes, HeaderSize, Compression);
    // With a plain 40-byte header, the three masks are stored right after it, and the pixel data
    // must not overlap those 12 bytes.
    if (Compression == BI_BITFIELDS && HeaderSize == 40)
      HeadersEnd += 12;
  }

  if (OffBits >= Bytes.Size())
    Damaged("pixel data offset " + std::to_string(OffBits) + " lies past the end of the file");
  if (OffBits < HeadersEnd)
    Damaged("pixel data offset " + std::to_string(OffBits) + " lies inside the headers");
  // Rows are padded to whole 32-bit words. For example, 3 pixels at 24 bits need 9 bytes but take
  // (72 + 31) / 32 * 4 = 12, and 5 pixels at 1 bit take 4.
  const std::uint64_t Stride = (std::uint64_t(Width) * BitCount + 31) / 32 * 4;
  // One check covers the whole raster, so the loop below indexes Row without checking again.
  const auto Raster = Bytes.Bytes(OffBits, Stride * Rows, "pixel data");

  TDecoded Result;
  Result.Width = Width;
  Result.Height = static_cast<int>(Rows);
  Result.Pixels.resize(std::size_t(Width) * std::size_t(Rows));
  bool AnyAlpha = false;
  for (std::int64_t FileRow = 0; FileRow < Rows; ++FileRow) {
    // Bottom-up files store the last image row first: with 3 rows, file row 0 goes to Y 2.
    const std::int64_t Y = Height < 0 ? FileRow : Rows - 1 - FileRow;
    const std::uint8_t* Row = Raster.data() + FileRow * Stride;
    std::uint32_t* Out = Result.Pixels.data() + Y * Width;
    for (std::int32_t X = 0; X < Width; ++X) {
      if (BitCount <= 8) {
        const int PerByte = 8 / BitCount;
        // Pixels are packed from the high bits. At 4 bits, X 0 takes the high nibble (Shift 4) and
        // X 1 the low one (Shift 0); at 1 bit, X 0 takes bit 7.
        const int Shift = 8 - BitCount * (X % PerByte + 1);
        const std::uint32_t Index = (Row[X / PerByte] >> Shift) & ((1u << BitCount) - 1);
        // This case arises when ColorsUsed made the table shorter than the depth allows.
        if (Index >= Palette.size())
          Damaged("pixel (" + std::to_string(X) + ", " + std::to_string(Y) + ") uses colour " +
                  std::to_string(Index) + " outside the colour table");
        Out[X] = Palette[Index];
      } else {
        // Each pixel's bytes are blue, green, red and, at 32 bits, a fourth byte. 24-bit pixels,
        // and 32-bit ones whose masks declare no alpha, are made opaque.
        const std::uint8_t* P = Row + std::int64_t(X) * (BitCount / 8);
        std::uint32_t Argb = std::uint32_t(P[2]) << 16 | std::uint32_t(P[1]) << 8 | P[0];
        if (BitCount == 32 && AlphaRule != arOpaque) {
          Argb |= std::uint32_t(P[3]) << 24;
          // AnyAlpha records whether any fourth byte is non-zero, for the plain 32-bit rule
          // applied after the loop.
          AnyAlpha = AnyAlpha || P[3] != 0;
        } else {
          Argb |= OpaqueAlpha;
        }
        Out[X] = Argb;
      }
    }
  }
  // A plain 32-bit file whose fourth bytes are all 0 is taken as opaque rather than fully
  // transparent. If even one of those bytes is non-zero, all of them are kept as alpha.
  if (AlphaRule == arUnlessZero && !AnyAlpha)
    for (auto& Pixel : Result.Pixels)
      Pixel |= OpaqueAlpha;
  return Result;
}

} // namespace

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  return std::make_unique<TBitmap>(*this);
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> Data) {
  // No bytes at all is how an empty bitmap is stored.
  TDecoded Decoded = Data.empty() ? TDecoded{} : ReadBmp(Data);
  FWidth = Decoded.Width;
  FHeight = Decoded.Height;
  FPixels = std::move(Decoded.Pixels);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes are clamped to 0, which makes an empty bitmap.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight)
    return;
  // The top-left overlap is kept. For example, 4 x 3 resized to 2 x 5 keeps the first 2 pixels of
  // each of the 3 old rows, and every other pixel is opaque black.
  std::vector<std::uint32_t> Resized(std::size_t(AWidth) * std::size_t(AHeight), OpaqueAlpha);
  const int KeptWidth = std::min(AWidth, FWidth);
  for (int Y = 0; Y < std::min(AHeight, FHeight); ++Y)
    std::copy_n(FPixels.begin() + std::ptrdiff_t(Y) * FWidth, KeptWidth,
                Resized.begin() + std::ptrdiff_t(Y) * AWidth);
  FWidth = AWidth;
  FHeight = AHeight;
  FPixels = std::move(Resized);
}

void TBitmap::Fill(TColor Color) {
  // clNone gives 0, which is transparent black; TImageList uses this for its empty background.
  std::fill(FPixels.begin(), FPixels.end(), Color == clNone ? 0u : ColorToArgb(Color));
}

TColor TBitmap::PixelColor(int X, int Y) const {
  const std::uint32_t Argb = Pixel(X, Y);
  // Alpha is dropped, and RGB repacks the red, green and blue bytes as a TColor.
  return RGB((Argb >> 16) & 0xFF, (Argb >> 8) & 0xFF, Argb & 0xFF);
}

std::uint32_t ColorToArgb(TColor Color) {
  // ColorToRGB resolves system colours first, and the result is always made opaque.
  const TColor Rgb = ColorToRGB(Color);
  return OpaqueAlpha | std::uint32_t(GetRValue(Rgb)) << 16 | std::uint32_t(GetGValue(Rgb)) << 8 |
         GetBValue(Rgb);
}
