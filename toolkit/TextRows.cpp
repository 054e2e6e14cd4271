#include "toolkit/TextRows.h"

#include <algorithm>

namespace {

bool IsBlank(char16_t C) {
  return C == u' ' || C == u'\t';
}

} // namespace

void TTextRows::SetMeasure(TMeasure Measure) {
  FMeasure = std::move(Measure);
  FAdvances.assign(256, {});
}

double TTextRows::Advance(char16_t C) const {
  if (FLines && C == u'\n') {
    return 0;
  }
  std::vector<float>& Page = FAdvances[C >> 8];
  if (Page.empty()) {
    Page.assign(256, -1.0F);
  }
  float& Known = Page[C & 0xFF];
  if (Known < 0) {
    Known = FMeasure ? static_cast<float>(FMeasure(C)) : 0.0F;
  }
  return Known;
}

void TTextRows::Layout(std::u16string_view Chars, bool Lines, double WrapWidth) {
  if (FAdvances.empty()) {
    FAdvances.assign(256, {});
  }
  FChars = Chars;
  FLines = Lines;
  const std::size_t N = Chars.size();
  FChunkX.assign(N / Chunk + 1, 0.0);
  FRowStarts.assign(1, 0);
  FWidest = 0;
  const bool Wrap = WrapWidth > 0;
  // The first page, where most texts live, is read here without a call.
  std::vector<float>& Latin = FAdvances[0];
  if (Latin.empty()) {
    Latin.assign(256, -1.0F);
  }
  auto AdvanceOf = [&](char16_t C) -> double {
    if (C < 256 && Latin[C] >= 0) {
      return Latin[C];
    }
    return Advance(C);
  };
  double X = 0;
  std::size_t RowStart = 0;
  double RowX = 0;
  // Just after the row's last blank, where it wraps when it must.
  bool HasBreak = false;
  std::size_t Break = 0;
  double BreakX = 0;
  auto StartRow = [&](std::size_t Start, double StartX) {
    FWidest = std::max(FWidest, StartX - RowX);
    RowStart = Start;
    RowX = StartX;
    HasBreak = false;
    FRowStarts.push_back(Start);
  };
  for (std::size_t I = 0; I < N; ++I) {
    if (I % Chunk == 0) {
      FChunkX[I / Chunk] = X;
    }
    const char16_t C = Chars[I];
    if (Lines && C == u'\n') {
      StartRow(I + 1, X);
      continue;
    }
    const double A = AdvanceOf(C);
    if (Wrap && !IsBlank(C) && I > RowStart && X + A - RowX > WrapWidth) {
      if (HasBreak) {
        StartRow(Break, BreakX);
      }
      if (I > RowStart && X + A - RowX > WrapWidth) {
        StartRow(I, X);
      }
    }
    X += A;
    if (IsBlank(C)) {
      HasBreak = true;
      Break = I + 1;
      BreakX = X;
    }
  }
  if (N % Chunk == 0) {
    FChunkX[N / Chunk] = X;
  }
  FWidest = std::max(FWidest, X - RowX);
}

std::size_t TTextRows::RowEnd(std::size_t Row) const {
  std::size_t End = Row + 1 < FRowStarts.size() ? FRowStarts[Row + 1] : FChars.size();
  if (FLines && End > FRowStarts[Row] && FChars[End - 1] == u'\n') {
    --End;
  }
  return End;
}

std::size_t TTextRows::RowOf(std::size_t Pos) const {
  const auto After = std::upper_bound(FRowStarts.begin(), FRowStarts.end(), Pos);
  return static_cast<std::size_t>(After - FRowStarts.begin()) - 1;
}

double TTextRows::X(std::size_t Pos) const {
  const std::size_t From = Pos / Chunk * Chunk;
  double X = FChunkX[Pos / Chunk];
  for (std::size_t I = From; I < Pos; ++I) {
    X += Advance(FChars[I]);
  }
  return X;
}

std::size_t TTextRows::PosAt(std::size_t From, std::size_t To, double At, bool Round) const {
  // Whole chunks first: the last chunk that starts inside the range and at
  // or before At.
  const auto First = FChunkX.begin() + static_cast<std::ptrdiff_t>(From / Chunk + 1);
  const auto Last = FChunkX.begin() + static_cast<std::ptrdiff_t>(To / Chunk + 1);
  const auto After = std::upper_bound(First, Last, At);
  std::size_t I = From;
  if (After != First) {
    I = std::max(From, static_cast<std::size_t>(After - FChunkX.begin() - 1) * Chunk);
  }
  double X = this->X(I);
  for (; I < To; ++I) {
    const double A = Advance(FChars[I]);
    if (X + A > At) {
      return Round && At - X > A / 2 ? I + 1 : I;
    }
    X += A;
  }
  return To;
}
