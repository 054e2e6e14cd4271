/*
 * Holds one graphic for a picture and reads it from a layout's stored data. LoadFromData checks
 * the name prefix, the byte count and the exact length before building the graphic. It replaces
 * FGraphic only after the graphic has loaded, so a throw leaves the old one in place.
 */
#include "toolkit/Picture.h"

#include <string>

#include "toolkit/SysUtils.h"

namespace {

[[noreturn]] void Damaged(const std::string& Why) {
  throw EReadError("Picture data is not valid: " + Why);
}

// Bitmaps are the only graphics that the program's layouts carry.
std::unique_ptr<TGraphic> NewGraphic(const std::string& ClassName) {
  if (ClassName == "TBitmap")
    return std::make_unique<TBitmap>();
  Damaged("unknown graphic class \"" + ClassName + "\"");
}

} // namespace

TBitmap* TPicture::Bitmap() {
  if (auto* Result = dynamic_cast<TBitmap*>(FGraphic.get()))
    return Result;
  auto Result = std::make_unique<TBitmap>();
  TBitmap* Raw = Result.get();
  FGraphic = std::move(Result);
  return Raw;
}

void TPicture::Assign(const TPicture* Source) {
  // Cloned before anything is dropped, so that assigning to itself keeps the graphic.
  FGraphic = Source && Source->Graphic() ? Source->Graphic()->Clone() : nullptr;
}

void TPicture::LoadFromData(std::span<const std::uint8_t> Data) {
  if (Data.empty())
    Damaged("the class name is missing");
  const std::size_t NameLength = Data[0];
  // Written as size minus one, which Data's non-emptiness keeps from wrapping; a first byte of 5
  // needs at least 6 bytes.
  if (Data.size() - 1 < NameLength)
    Damaged("the class name is cut short");
  const std::string ClassName(Data.begin() + 1, Data.begin() + 1 + NameLength);
  auto Graphic = NewGraphic(ClassName);

  const auto Rest = Data.subspan(1 + NameLength);
  if (Rest.size() < 4)
    Damaged("the byte count is cut short");
  // Little-endian: bytes 0x10, 0, 0, 0 give a count of 16.
  const std::uint64_t Count = std::uint64_t(Rest[0]) | std::uint64_t(Rest[1]) << 8 |
                              std::uint64_t(Rest[2]) << 16 | std::uint64_t(Rest[3]) << 24;
  const auto File = Rest.subspan(4);
  if (File.size() < Count)
    Damaged("the graphic is cut short: " + std::to_string(File.size()) + " of " +
            std::to_string(Count) + " bytes");
  // The graphic must fill the rest exactly: extra bytes fail as well as missing ones.
  if (File.size() > Count)
    Damaged("the data goes on past the graphic's " + std::to_string(Count) + " bytes");
  Graphic->LoadFromBytes(File);
  FGraphic = std::move(Graphic);
}
