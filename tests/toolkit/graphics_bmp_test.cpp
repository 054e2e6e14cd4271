// Reading BMP files into bitmaps: the supported forms decode to the pixels
// they were written from, and damaged files raise EReadError without touching
// the bitmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tests/toolkit/graphics_bmp_writer.h"
#include "toolkit/Graphic.h"
#include "toolkit/SysUtils.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Values that differ from pixel to pixel in every channel.
std::vector<std::uint32_t> Scattered(int Count, std::uint32_t Mask) {
  // Each value is (I + 1) times an odd constant, wrapped to 32 bits and then masked; a mask of
  // 0xFFFFFF leaves the alpha byte 0, while 0xFFFFFFFF keeps it.
  std::vector<std::uint32_t> Values;
  for (int I = 0; I < Count; ++I)
    Values.push_back((std::uint32_t(I + 1) * 0x9E3779B1u) & Mask);
  return Values;
}

BmpImage Indexed(int Width, int Height, int BitCount, std::uint32_t Colors,
                 std::uint32_t ColorsUsed) {
  BmpImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.BitCount = BitCount;
  Image.ColorsUsed = ColorsUsed;
  Image.Palette = Scattered(int(Colors), 0xFFFFFF);
  for (int I = 0; I < Width * Height; ++I)
    Image.Values.push_back(std::uint32_t(I * 7 + I / Width) % Colors);
  return Image;
}

// Direct-colour image: one Scattered value per pixel under Mask, and no palette.
BmpImage Direct(int Width, int Height, int BitCount, std::uint32_t Mask) {
  BmpImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.BitCount = BitCount;
  Image.Values = Scattered(Width * Height, Mask);
  return Image;
}

// Takes the image by value, so a table row can build a variant inline without a named variable.
template <class F> BmpImage With(BmpImage Image, F Change) {
  Change(Image);
  return Image;
}

struct ReadCase {
  const char* Name;
  BmpImage Image;
  // Whether the file's alpha bytes reach the pixels; otherwise all are opaque.
  bool KeepsAlpha = false;
};

// Forms of 8 bits or fewer look the value up in the palette and force alpha to 0xFF. Direct forms
// keep the stored value only when KeepsAlpha is set, so 0x12345678 is otherwise expected as
// 0xFF345678.
std::uint32_t ExpectedArgb(const ReadCase& Case, std::size_t I) {
  const std::uint32_t Value = Case.Image.Values[I];
  if (Case.Image.BitCount <= 8)
    return 0xFF000000 | Case.Image.Palette[Value];
  return Case.KeepsAlpha ? Value : (Value | 0xFF000000);
}

class BmpReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(BmpReadTest, DecodesEveryPixel) {
  const ReadCase& Case = GetParam();
  TBitmap Bitmap;
  Bitmap.LoadFromBytes(WriteBmp(Case.Image));
  ASSERT_EQ(Bitmap.Width(), Case.Image.Width);
  ASSERT_EQ(Bitmap.Height(), Case.Image.Height);
  // Values run top row first for top-down and bottom-up files alike, so the reader must undo the
  // stored row order.
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      ASSERT_EQ(Bitmap.Pixel(X, Y), ExpectedArgb(Case, std::size_t(Y) * Bitmap.Width() + X))
          << "at (" << X << ", " << Y << ")";
}

// Each case is named by its Name field, which must therefore be a valid and unique gtest name.
INSTANTIATE_TEST_SUITE_P(
    Forms, BmpReadTest,
    testing::Values(
        ReadCase{"StripeTile8Bit", StripeTile()},
        ReadCase{"EightBitTopDown",
                 With(Indexed(7, 5, 8, 200, 200), [](BmpImage& I) { I.TopDown = true; })},
        ReadCase{"EightBitV4Header",
                 With(Indexed(6, 4, 8, 5, 5), [](BmpImage& I) { I.HeaderSize = 108; })},
        // 9 pixels spill into a second byte and leave a padded row.
        ReadCase{"OneBit", Indexed(9, 3, 1, 2, 0)},
        ReadCase{"OneBitTopDown",
                 With(Indexed(33, 2, 1, 2, 2), [](BmpImage& I) { I.TopDown = true; })},
        ReadCase{"FourBitFullPalette", Indexed(5, 3, 4, 16, 0)},
        ReadCase{"FourBitShortPalette", Indexed(3, 3, 4, 3, 3)},
        ReadCase{"TwentyFourBit", Direct(3, 4, 24, 0xFFFFFF)},
        ReadCase{"TwentyFourBitTopDown",
                 With(Direct(5, 3, 24, 0xFFFFFF), [](BmpImage& I) { I.TopDown = true; })},
        ReadCase{"ThirtyTwoBitWithAlpha", Direct(4, 3, 32, 0xFFFFFFFF), true},
        // A plain 32-bit file whose fourth bytes are all 0 is opaque.
        ReadCase{"ThirtyTwoBitZeroAlpha", Direct(4, 3, 32, 0x00FFFFFF)},
        ReadCase{"ThirtyTwoBitTopDown",
                 With(Direct(2, 3, 32, 0xFFFFFFFF), [](BmpImage& I) { I.TopDown = true; }), true},
        // Bitfields without an alpha mask: the fourth byte is not alpha.
        ReadCase{"BitfieldsNoAlpha",
                 With(Direct(3, 2, 32, 0xFFFFFFFF), [](BmpImage& I) { I.Compression = 3; })},
        ReadCase{"BitfieldsV5Alpha",
                 With(Direct(3, 2, 32, 0xFFFFFFFF),
                      [](BmpImage& I) {
                        // A 124-byte V5 header has room for an alpha mask; with 0xFF000000 the
                        // fourth byte is kept as alpha.
                        I.Compression = 3;
                        I.HeaderSize = 124;
                        I.AlphaMask = 0xFF000000;
                      }),
                 true}),
    [](const testing::TestParamInfo<ReadCase>& Info) { return std::string(Info.param.Name); });

// Checked against the colours given for the tile, not against the writer.
TEST(BmpRead, StripeTileRowsRunLightMidMidMidDark) {
  // An 8-bit 100 x 100 file has 14 + 40 header bytes and a 16-byte colour table, which puts the
  // pixels at 70. Rows of 100 bytes need no padding, so the file is 70 + 100 * 100 = 10070 bytes.
  const TBytes File = WriteBmp(StripeTile());
  ASSERT_EQ(File.size(), 10070u);
  EXPECT_EQ(File[10], 70); // pixel data offset

  TBitmap Bitmap;
  Bitmap.LoadFromBytes(File);
  const TColor Light = RGB(13, 20, 160), Mid = RGB(0, 6, 123), Dark = RGB(0, 3, 64);
  const TColor Rows[] = {Light, Mid, Mid, Mid, Dark};
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 100; ++X)
      ASSERT_EQ(Bitmap.PixelColor(X, Y), Rows[Y % 5]) << "at (" << X << ", " << Y << ")";
}

// Bytes placed by hand: blue, green, red order, and the first stored row is
// the bottom one.
TEST(BmpRead, FirstStoredRowIsTheBottomRowInBlueGreenRedOrder) {
  // With no colour table the pixels begin right after the 54 header bytes. A one-pixel 24-bit row
  // takes 3 bytes padded to 4, so bytes 54 to 56 are the whole first stored row.
  TBytes File = WriteBmp(Direct(1, 2, 24, 0));
  File[54] = 0x11;
  File[55] = 0x22;
  File[56] = 0x33;
  TBitmap Bitmap;
  Bitmap.LoadFromBytes(File);
  // The first stored row is y = 1, the bottom one; byte 0x11 is blue and 0x33 is red.
  EXPECT_EQ(Bitmap.Pixel(0, 1), 0xFF332211u);
  EXPECT_EQ(Bitmap.Pixel(0, 0), 0xFF000000u);
}

TEST(BmpRead, NoBytesGiveAnEmptyBitmap) {
  TBitmap Bitmap;
  Bitmap.LoadFromBytes(WriteBmp(StripeTile()));
  // Loading no bytes clears the earlier tile rather than raising.
  Bitmap.LoadFromBytes({});
  EXPECT_TRUE(Bitmap.Empty());
  EXPECT_EQ(Bitmap.Width(), 0);
  EXPECT_TRUE(Bitmap.Pixels().empty());
}

TEST(BmpRead, LoadFromFileReadsTheFile) {
  const TBytes File = WriteBmp(StripeTile());
  // The file lives in the test's temporary directory and is removed once both loads are done, so
  // the last load reads a missing file and must raise EReadError.
  const std::string Name = testing::TempDir() + "graphics_bmp_test_tile.bmp";
  std::ofstream(Name, std::ios::binary)
      .write(reinterpret_cast<const char*>(File.data()), std::streamsize(File.size()));

  TBitmap FromFile, FromBytes;
  FromFile.LoadFromFile(Name);
  FromBytes.LoadFromBytes(File);
  std::remove(Name.c_str());
  EXPECT_EQ(FromFile.Width(), 100);
  EXPECT_EQ(FromFile.Pixels(), FromBytes.Pixels());

  EXPECT_THROW(FromFile.LoadFromFile(Name), EReadError);
}

// A good 4 x 3, 8-bit file that uses all four of its colours.
TBytes GoodFile() {
  // Its layout is 54 header bytes, a 16-byte colour table, then pixels at 70 in three 4-byte rows,
  // 82 bytes in all; the damage cases below rely on these offsets.
  return WriteBmp(Indexed(4, 3, 8, 4, 4));
}

struct DamageCase {
  const char* Name;
  // Part of the message, so that each case fails for its own reason.
  const char* Reason;
  std::function<TBytes()> File;
};

// The returned File builds the base bytes afresh and applies Change on every call, so no case sees
// another's damage.
DamageCase Damage(const char* Name, const char* Reason, std::function<void(TBytes&)> Change,
                  std::function<TBytes()> Base = GoodFile) {
  return {Name, Reason, [=] {
            TBytes File = Base();
            Change(File);
            return File;
          }};
}

class BmpDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(BmpDamageTest, RaisesReadErrorAndKeepsTheBitmap) {
  TBitmap Bitmap;
  // A valid 2 x 2 bitmap is loaded first so that a failed load can be seen to leave its size and
  // pixels alone.
  Bitmap.LoadFromBytes(WriteBmp(Direct(2, 2, 24, 0xFFFFFF)));
  const std::vector<std::uint32_t> Before = Bitmap.Pixels();

  // Fresh damaged bytes are built for this run.
  const TBytes File = GetParam().File();
  try {
    Bitmap.LoadFromBytes(File);
    ADD_FAILURE() << "no EReadError";
  } catch (const EReadError& E) {
    // rfind at position 0 only matches at the start, so the message must begin with this prefix.
    EXPECT_EQ(E.Message().rfind("Bitmap image is not valid: ", 0), 0u) << E.Message();
    EXPECT_NE(E.Message().find(GetParam().Reason), std::string::npos) << E.Message();
  }
  EXPECT_EQ(Bitmap.Width(), 2);
  EXPECT_EQ(Bitmap.Height(), 2);
  EXPECT_EQ(Bitmap.Pixels(), Before);
}

// Every byte is a colour that the table holds, so misplaced pixel data
// decodes unless the offset itself is checked.
TBytes FullPalette() {
  // 256 colours make the colour table 1024 bytes long and make every byte value a valid index.
  return WriteBmp(Indexed(4, 3, 8, 256, 0));
}

TBytes Bitfields() {
  // A 32-bit file with compression 3 and a 40-byte header, so its colour masks start at byte 54.
  return WriteBmp(With(Direct(2, 2, 32, 0xFFFFFFFF), [](BmpImage& I) { I.Compression = 3; }));
}

// The patched positions are the standard BMP header fields: 10 pixel offset, 14 header size, 18
// width, 22 height, 26 planes, 28 bits per pixel, 30 compression, 46 colours used.
// OffsetLeavesTooFewPixels moves the pixels from 70 to 71, so 12 pixel bytes would end at 83, past
// the 82-byte file. IndexOutsidePalette shrinks the table to 3 colours while pixels still use
// index 3. TruncatedPalette keeps 6 of the 16 table bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpDamageTest,
    testing::Values(
        Damage("OneByte", "file header is cut short", [](TBytes& F) { F.resize(1); }),
        Damage("TruncatedFileHeader", "file header is cut short", [](TBytes& F) { F.resize(10); }),
        Damage("TruncatedInfoHeader", "information header is cut short",
               [](TBytes& F) { F.resize(30); }),
        Damage("BadMagic", "begin with \"BM\"", [](TBytes& F) { F[1] = 'X'; }),
        Damage("UnknownHeaderSize", "header of 64 bytes", [](TBytes& F) { PutU32(F, 14, 64); }),
        Damage("HeaderSizeBeyondFile", "information header is cut short",
               [](TBytes& F) { PutU32(F, 14, 124); }),
        Damage("TruncatedPalette", "colour table is cut short",
               [](TBytes& F) { F.resize(14 + 40 + 6); }),
        Damage("TruncatedPixels", "pixel data is cut short", [](TBytes& F) { F.pop_back(); }),
        Damage("OffsetAtEnd", "past the end",
               [](TBytes& F) { PutU32(F, 10, std::uint32_t(F.size())); }),
        Damage("OffsetHuge", "past the end", [](TBytes& F) { PutU32(F, 10, 0xFFFFFFFF); }),
        Damage(
            "OffsetInsideHeaders", "inside the headers", [](TBytes& F) { PutU32(F, 10, 20); },
            FullPalette),
        Damage(
            "OffsetInsidePalette", "inside the headers",
            [](TBytes& F) { PutU32(F, 10, 14 + 40 + 8); }, FullPalette),
        Damage("OffsetLeavesTooFewPixels", "pixel data is cut short",
               [](TBytes& F) { PutU32(F, 10, 14 + 40 + 16 + 1); }),
        Damage("ZeroWidth", "size 0 x 3", [](TBytes& F) { PutU32(F, 18, 0); }),
        Damage("NegativeWidth", "size -4 x 3", [](TBytes& F) { PutU32(F, 18, std::uint32_t(-4)); }),
        Damage("ZeroHeight", "size 4 x 0", [](TBytes& F) { PutU32(F, 22, 0); }),
        Damage("LowestHeight", "too large", [](TBytes& F) { PutU32(F, 22, 0x80000000); }),
        Damage("AbsurdSize", "too large",
               [](TBytes& F) {
                 // Each side alone is positive, but together they make 10^10 pixels, which must be
                 // refused as too large.
                 PutU32(F, 18, 100000);
                 PutU32(F, 22, 100000);
               }),
        Damage("TwoPlanes", "2 colour planes", [](TBytes& F) { PutU16(F, 26, 2); }),
        Damage("SixteenBits", "16 bits per pixel", [](TBytes& F) { PutU16(F, 28, 16); }),
        Damage("SevenBits", "7 bits per pixel", [](TBytes& F) { PutU16(F, 28, 7); }),
        Damage("RunLengthEncoded", "compression 1", [](TBytes& F) { PutU32(F, 30, 1); }),
        Damage("BitfieldsOnPalette", "compression 3", [](TBytes& F) { PutU32(F, 30, 3); }),
        Damage("PaletteLargerThanBits", "colour table of 257",
               [](TBytes& F) { PutU32(F, 46, 257); }),
        Damage("IndexOutsidePalette", "outside the colour table",
               [](TBytes& F) { PutU32(F, 46, 3); }),
        Damage(
            "NonStandardMasks", "colour masks other", [](TBytes& F) { PutU32(F, 54, 0x0000F800); },
            Bitfields),
        Damage(
            "TruncatedMasks", "colour mask is cut short", [](TBytes& F) { F.resize(60); },
            Bitfields)),
    [](const testing::TestParamInfo<DamageCase>& Info) { return std::string(Info.param.Name); });

} // namespace
