// Reading a bitmap from a file. A file of its own: file streams bring much
// of the C++ library's locale code along, which a program that never reads
// a file should not carry.
#include <fstream>
#include <iterator>
#include <vector>

#include "toolkit/Graphic.h"
#include "toolkit/SysUtils.h"

void TBitmap::LoadFromFile(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In)
    throw EReadError("Cannot open file \"" + FileName + "\"");
  const std::vector<std::uint8_t> Data{std::istreambuf_iterator<char>(In),
                                       std::istreambuf_iterator<char>()};
  if (In.bad())
    throw EReadError("Cannot read file \"" + FileName + "\"");
  LoadFromBytes(Data);
}
