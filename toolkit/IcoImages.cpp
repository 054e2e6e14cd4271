/*
 * Decodes the bitmap images of an ICO file into 0xAARRGGBB arrays. ReadIcoImages checks the
 * six-byte directory header, walks the 16-byte entries and passes each entry's image offset to
 * ReadBitmap. ReadBitmap checks a bitmap information header and converts its colour rows and its
 * transparency mask. TReader's accessors do no checking of their own, so each caller must first
 * prove the range with Has. A single image that fails to read makes the whole result empty.
 */
#include "toolkit/IcoImages.h"

#include <optional>

namespace {

class TReader {
public:
  explicit TReader(std::span<const std::uint8_t> Bytes) : FBytes(Bytes) {}
  bool Has(std::size_t At, std::size_t Count) const {
    // Count is compared against the size less At, so a large Count cannot wrap At + Count around
    // and pass the check.
    return At <= FBytes.size() && Count <= FBytes.size() - At;
  }
  std::uint32_t Word(std::size_t At) const { return FBytes[At] | (FBytes[At + 1] << 8); }
  std::uint32_t DWord(std::size_t At) const { return Word(At) | (Word(At + 2) << 16); }
  std::uint8_t Byte(std::size_t At) const { return FBytes[At]; }

private:
  std::span<const std::uint8_t> FBytes;
};

// A bitmap (BITMAPINFOHEADER, palette, colour rows, mask rows) at Start.
std::optional<TIcoImage> ReadBitmap(const TReader& In, std::size_t Start) {
  if (!In.Has(Start, 40)) {
    return std::nullopt;
  }
  const std::uint32_t HeaderSize = In.DWord(Start);
  const auto Width = static_cast<std::int32_t>(In.DWord(Start + 4));
  // The height counts the colour rows and the mask rows.
  const auto Height = static_cast<std::int32_t>(In.DWord(Start + 8)) / 2;
  const std::uint32_t Bits = In.Word(Start + 14);
  const std::uint32_t Compression = In.DWord(Start + 16);
  std::uint32_t Colours = In.DWord(Start + 32);
  if (HeaderSize < 40 || Width <= 0 || Height <= 0 || Width > 1024 || Height > 1024 ||
      Compression != 0 || (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32)) {
    return std::nullopt;
  }
  if (Bits <= 8 && Colours == 0) {
    Colours = 1u << Bits;
  }
  // Colour counts are normalised: there is no table at 24 or 32 bits, and a palette has at most
  // 256 entries.
  if (Bits > 8 || Colours > 256) {
    Colours = Bits > 8 ? 0 : 256;
  }
  const std::size_t Palette = Start + HeaderSize;
  const std::size_t Pixels = Palette + 4 * std::size_t(Colours);
  const std::size_t Row = (std::size_t(Width) * Bits + 31) / 32 * 4;
  const std::size_t MaskRow = (std::size_t(Width) + 31) / 32 * 4;
  const std::size_t Mask = Pixels + Row * std::size_t(Height);
  // Only the colour rows are required. The palette lies before them, so this check covers the
  // palette too.
  if (!In.Has(Pixels, Row * std::size_t(Height))) {
    return std::nullopt;
  }
  // A mask is read for palette images only, as Qt's own reader does: a
  // 32-bit image carries its alpha, a 24-bit one is opaque.
  const bool HasMask = Bits <= 8 && In.Has(Mask, MaskRow * std::size_t(Height));
  TIcoImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.Argb.resize(std::size_t(Width) * std::size_t(Height));
  for (int Y = 0; Y < Height; ++Y) {
    // Rows are stored from the bottom.
    const std::size_t Line = Pixels + Row * std::size_t(Height - 1 - Y);
    std::uint32_t* Out = &Image.Argb[std::size_t(Y) * std::size_t(Width)];
    for (int X = 0; X < Width; ++X) {
      std::uint32_t Pixel = 0;
      if (Bits == 32) {
        const std::size_t At = Line + 4 * std::size_t(X);
        // Reading the bytes blue, green, red, alpha as one little-endian word gives 0xAARRGGBB
        // directly.
        Pixel = In.DWord(At);
      } else if (Bits == 24) {
        const std::size_t At = Line + 3 * std::size_t(X);
        Pixel = 0xFF000000u | In.Byte(At + 2) << 16 | In.Byte(At + 1) << 8 | In.Byte(At);
      } else {
        const std::size_t Bit = std::size_t(X) * Bits;
        // At 4 bits, X 1 has Bit 4 and Shift 0, so it takes the low nibble; X 0 takes the high
        // nibble.
        const unsigned Shift = 8 - Bits - Bit % 8;
        const unsigned Index = (In.Byte(Line + Bit / 8) >> Shift) & ((1u << Bits) - 1);
        // An index past the table gives opaque black.
        if (Index < Colours) {
          const std::size_t At = Palette + 4 * std::size_t(Index);
          Pixel = 0xFF000000u | In.Byte(At + 2) << 16 | In.Byte(At + 1) << 8 | In.Byte(At);
        } else {
          Pixel = 0xFF000000u;
        }
      }
      Out[X] = Pixel;
    }
  }
  // A set bit of the mask is a transparent pixel.
  if (HasMask) {
    for (int Y = 0; Y < Height; ++Y) {
      const std::size_t Line = Mask + MaskRow * std::size_t(Height - 1 - Y);
      for (int X = 0; X < Width; ++X) {
        // Mask rows hold 1 bit per pixel, high bit first, padded to 32 bits, so 16 pixels take 4
        // bytes. Clearing the alpha keeps the pixel's colour bytes.
        if ((In.Byte(Line + std::size_t(X) / 8) >> (7 - X % 8)) & 1) {
          Image.Argb[std::size_t(Y) * std::size_t(Width) + std::size_t(X)] &= 0x00FFFFFFu;
        }
      }
    }
  }
  return Image;
}

} // namespace

std::vector<TIcoImage> ReadIcoImages(std::span<const std::uint8_t> Ico) {
  const TReader In(Ico);
  // The reserved word must be 0 and the type must be 1; anything else yields no images.
  if (!In.Has(0, 6) || In.Word(0) != 0 || In.Word(2) != 1) {
    return {};
  }
  const std::uint32_t Count = In.Word(4);
  std::vector<TIcoImage> Images;
  for (std::uint32_t I = 0; I < Count; ++I) {
    const std::size_t Entry = 6 + 16 * std::size_t(I);
    if (!In.Has(Entry, 16)) {
      return {};
    }
    // The last field of each entry is the image's offset in the file.
    std::optional<TIcoImage> Image = ReadBitmap(In, In.DWord(Entry + 12));
    if (!Image) {
      return {};
    }
    Images.push_back(std::move(*Image));
  }
  return Images;
}
