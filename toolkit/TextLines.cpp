#include "toolkit/TextLines.h"

std::size_t LineStart(std::string_view Text, int Index) {
  if (Index < 0) {
    return std::string_view::npos;
  }
  std::size_t Pos = 0;
  for (int I = 0; I < Index; ++I) {
    const std::size_t Break = Text.find(LineBreak, Pos);
    if (Break == std::string_view::npos) {
      return std::string_view::npos;
    }
    Pos = Break + LineBreak.size();
  }
  return Pos < Text.size() || Index == 0 ? Pos : std::string_view::npos;
}

std::string ReplaceLine(std::string_view Text, int Index, std::string_view Line) {
  const std::size_t Start = LineStart(Text, Index);
  if (Start == std::string_view::npos) {
    return std::string(Text);
  }
  const std::size_t Break = Text.find(LineBreak, Start);
  const std::size_t End = Break == std::string_view::npos ? Text.size() : Break;
  std::string Result(Text.substr(0, Start));
  Result += Line;
  Result += Text.substr(End);
  return Result;
}
