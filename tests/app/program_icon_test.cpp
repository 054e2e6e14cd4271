// The icon compiled into the program: the four images that the program's
// icon group declares, each a complete bitmap with its mask.
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

extern const std::span<const std::uint8_t> VelloranIcon;

namespace {

unsigned Word(std::span<const std::uint8_t> Bytes, std::size_t At) {
  return Bytes[At] | (Bytes[At + 1] << 8);
}
unsigned Long(std::span<const std::uint8_t> Bytes, std::size_t At) {
  return Word(Bytes, At) | (Word(Bytes, At + 2) << 16);
}

TEST(ProgramIconTest, HoldsSixteenAndThirtyTwoPixelsInSixteenAndTwoHundredFiftySixColours) {
  const std::span<const std::uint8_t> Ico = VelloranIcon;
  ASSERT_GE(Ico.size(), 6u);
  EXPECT_EQ(Word(Ico, 0), 0u);
  EXPECT_EQ(Word(Ico, 2), 1u); // an icon, not a cursor
  ASSERT_EQ(Word(Ico, 4), 4u);

  std::vector<std::tuple<unsigned, unsigned, unsigned>> Images;
  for (std::size_t Entry = 6; Entry < 6 + 4 * 16; Entry += 16) {
    const unsigned Side = Ico[Entry];
    const unsigned Bits = Word(Ico, Entry + 6);
    const unsigned Size = Long(Ico, Entry + 8);
    const unsigned Offset = Long(Ico, Entry + 12);
    ASSERT_LE(Offset + Size, Ico.size());
    // Header, palette, colour rows and mask rows, each row padded to 4 bytes.
    const unsigned Row = (Side * Bits + 31) / 32 * 4;
    const unsigned MaskRow = (Side + 31) / 32 * 4;
    EXPECT_EQ(Size, 40 + 4 * (1u << Bits) + Side * (Row + MaskRow));
    EXPECT_EQ(Long(Ico, Offset + 4), Side);
    EXPECT_EQ(Long(Ico, Offset + 8), 2 * Side);
    EXPECT_EQ(Word(Ico, Offset + 14), Bits);
    Images.emplace_back(Side, Ico[Entry + 1], Bits);
  }
  EXPECT_EQ(Images, (std::vector<std::tuple<unsigned, unsigned, unsigned>>{
                        {16, 16, 4}, {16, 16, 8}, {32, 32, 4}, {32, 32, 8}}));
}

} // namespace
