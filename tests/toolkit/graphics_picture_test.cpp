// Pictures: reading a layout's picture data, duplicating, and the bitmap form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/OtherGraphic.h"
#include "tests/toolkit/graphics_bmp_writer.h"
#include "toolkit/Picture.h"
#include "toolkit/SysUtils.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Lays out the data as a length byte, the class name, the file size as 32-bit little-endian, then
// the file. With "TBitmap" the count sits at offsets 8 to 11.
TBytes PictureData(const std::string& ClassName, const TBytes& File) {
  TBytes Data(1 + ClassName.size() + 4);
  Data[0] = std::uint8_t(ClassName.size());
  std::copy(ClassName.begin(), ClassName.end(), Data.begin() + 1);
  PutU32(Data, 1 + ClassName.size(), std::uint32_t(File.size()));
  Data.insert(Data.end(), File.begin(), File.end());
  return Data;
}

TEST(PictureData, StripeTileLoadsAsBitmap) {
  // StripeTile has a stride of (100 * 8 + 31) / 32 * 4 = 100 bytes, so its pixels take 10000
  // bytes. The 14 + 40 header bytes and 16 palette bytes bring the file to 10070.
  const TBytes File = WriteBmp(StripeTile());
  const TBytes Data = PictureData("TBitmap", File);
  // The count as the layout stores it: 10070 little-endian.
  ASSERT_EQ(TBytes(Data.begin() + 8, Data.begin() + 12), (TBytes{0x56, 0x27, 0, 0}));

  TPicture Picture;
  Picture.LoadFromData(Data);
  auto* Bitmap = dynamic_cast<TBitmap*>(Picture.Graphic());
  ASSERT_NE(Bitmap, nullptr);
  EXPECT_EQ(Picture.Width(), 100);
  EXPECT_EQ(Picture.Height(), 100);
  // A direct load of the same file gives the reference pixels, so loading through picture data
  // must decode exactly like a plain BMP load.
  TBitmap Direct;
  Direct.LoadFromBytes(File);
  EXPECT_EQ(Bitmap->Pixels(), Direct.Pixels());
}

TEST(PictureData, ZeroByteCountGivesAnEmptyBitmap) {
  TPicture Picture;
  // A zero count with no bytes after it still gives a TBitmap, an empty one rather than no
  // graphic.
  Picture.LoadFromData(PictureData("TBitmap", {}));
  ASSERT_NE(dynamic_cast<TBitmap*>(Picture.Graphic()), nullptr);
  EXPECT_TRUE(Picture.Graphic()->Empty());
}

// Name becomes the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P.
struct DataCase {
  const char* Name;
  // Part of the message, so that each case fails for its own reason.
  const char* Reason;
  TBytes Data;
};

// In Good, byte 0 is the length, bytes 1 to 7 are the name and bytes 8 to 11 the count. Cutting to
// 5 therefore ends inside the name, and cutting to 10 ends inside the count.
TBytes Cut(TBytes Data, std::size_t Size) {
  Data.resize(Size);
  return Data;
}

TBytes Appended(TBytes Data, std::uint8_t Byte) {
  Data.push_back(Byte);
  return Data;
}

// Sound picture data that the error cases damage and the assign and bitmap tests load.
const TBytes Good = PictureData("TBitmap", WriteBmp(StripeTile()));

class PictureDataErrorTest : public testing::TestWithParam<DataCase> {};

TEST_P(PictureDataErrorTest, RaisesReadErrorAndKeepsThePicture) {
  TPicture Picture;
  // A graphic is in place before the load, so a failed load must leave that same object there.
  Picture.SetGraphic(std::make_unique<TOtherGraphic>());
  const TGraphic* Before = Picture.Graphic();
  try {
    Picture.LoadFromData(GetParam().Data);
    // Reached only when LoadFromData returns without throwing.
    ADD_FAILURE() << "no EReadError";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find(GetParam().Reason), std::string::npos) << E.Message();
  }
  EXPECT_EQ(Picture.Graphic(), Before);
}

// Each Reason must appear in the message. Class names are matched with their case, so "TBITMAP"
// fails. The trailing case adds one byte past the 10070 that the count announces.
INSTANTIATE_TEST_SUITE_P(
    Damaged, PictureDataErrorTest,
    testing::Values(
        DataCase{"Empty", "class name is missing", {}},
        DataCase{"NameCutShort", "class name is cut short", Cut(Good, 5)},
        DataCase{"CountCutShort", "byte count is cut short", Cut(Good, 10)},
        DataCase{"GraphicCutShort", "graphic is cut short", Cut(Good, Good.size() - 1)},
        DataCase{"TrailingByte", "goes on past the graphic's 10070 bytes", Appended(Good, 0)},
        DataCase{"UnknownClass", "class \"TIcon\"", PictureData("TIcon", WriteBmp(StripeTile()))},
        DataCase{"ClassNameInOtherCase", "class \"TBITMAP\"",
                 PictureData("TBITMAP", WriteBmp(StripeTile()))},
        DataCase{"NoClassName", "class \"\"", PictureData("", WriteBmp(StripeTile()))},
        DataCase{"DamagedBitmap", "Bitmap image is not valid",
                 PictureData("TBitmap", {'B', 'M', 0, 0})}),
    [](const testing::TestParamInfo<DataCase>& Info) { return std::string(Info.param.Name); });

TEST(PictureAssign, DuplicatesTheGraphic) {
  TPicture Source;
  Source.LoadFromData(Good);
  TPicture Copy;
  // Assign must make a separate graphic. The pointers differ while the pixels match, and changing
  // the copy's pixel and size later leaves the source's pixel and width of 100 as they were.
  Copy.Assign(&Source);
  ASSERT_NE(Copy.Graphic(), nullptr);
  EXPECT_NE(Copy.Graphic(), Source.Graphic());
  EXPECT_EQ(Copy.Bitmap()->Pixels(), Source.Bitmap()->Pixels());

  const std::uint32_t Original = Source.Bitmap()->Pixel(3, 4);
  Copy.Bitmap()->SetPixel(3, 4, ~Original);
  Copy.Bitmap()->SetSize(10, 10);
  EXPECT_EQ(Source.Bitmap()->Pixel(3, 4), Original);
  EXPECT_EQ(Source.Width(), 100);
}

TEST(PictureAssign, AssigningItselfKeepsTheGraphic) {
  TPicture Picture;
  Picture.LoadFromData(Good);
  // Assigning a picture to itself must keep its graphic rather than drop it before copying.
  Picture.Assign(&Picture);
  ASSERT_NE(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Width(), 100);
}

TEST(PictureAssign, NothingToCopyEmptiesThePicture) {
  TPicture Picture;
  Picture.LoadFromData(Good);
  // A null source and a source with no graphic both leave the picture with no graphic and a width
  // of 0.
  Picture.Assign(nullptr);
  EXPECT_EQ(Picture.Graphic(), nullptr);

  Picture.LoadFromData(Good);
  const TPicture Empty;
  Picture.Assign(&Empty);
  EXPECT_EQ(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Width(), 0);
}

TEST(PictureBitmap, EmptyPictureGetsAnEmptyBitmap) {
  TPicture Picture;
  // On an empty picture, Bitmap() creates an empty TBitmap and makes it the held graphic. Later
  // calls return that same object.
  TBitmap* Bitmap = Picture.Bitmap();
  ASSERT_NE(Bitmap, nullptr);
  EXPECT_TRUE(Bitmap->Empty());
  EXPECT_EQ(Picture.Graphic(), Bitmap);
  EXPECT_EQ(Picture.Bitmap(), Bitmap);
}

TEST(PictureBitmap, OtherGraphicIsGivenUpForAnEmptyBitmap) {
  TPicture Picture;
  Picture.SetGraphic(std::make_unique<TOtherGraphic>());
  // A graphic that is not a bitmap is replaced by an empty bitmap, not converted, so the width
  // drops to 0.
  TBitmap* Bitmap = Picture.Bitmap();
  ASSERT_NE(Bitmap, nullptr);
  EXPECT_TRUE(Bitmap->Empty());
  EXPECT_EQ(Picture.Graphic(), Bitmap);
  EXPECT_EQ(Picture.Width(), 0);
}

TEST(PictureBitmap, BitmapIsTheHeldGraphic) {
  TPicture Picture;
  Picture.LoadFromData(Good);
  const TGraphic* Held = Picture.Graphic();
  // When the held graphic is already a bitmap, Bitmap() returns that object itself.
  EXPECT_EQ(Picture.Bitmap(), Held);
  EXPECT_EQ(Picture.Bitmap()->Width(), 100);
}

} // namespace
