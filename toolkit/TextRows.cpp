#include "toolkit/TextRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "toolkit/TextBreaks.h"

namespace {

bool IsBlank(char16_t C) {
  return C == u' ' || C == u'\t';
}

// Fonts measure in 26.6 fixed point: advances on a grid of 1/64 pixel add
// up exactly in any order while the sums stay far below 2^47, so a run of
// them may be summed several ways at once and give the very same X.
bool OnGrid(double X) {
  const double Steps = X * 64;
  return Steps == std::floor(Steps) && std::abs(X) < 0x1p40;
}

// The sum of Count (a multiple of 4) Latin units, with Grid holding NaN
// for any advance not known or off the grid; NaN if any unit is past
// Latin or has such an advance. Four sums at once, not one long chain of
// additions, each waiting on the one before.
double GridSum(const char16_t* Units, std::size_t Count, const std::array<double, 256>& Grid) {
  double S0 = 0;
  double S1 = 0;
  double S2 = 0;
  double S3 = 0;
  unsigned All = 0;
  for (std::size_t K = 0; K < Count; K += 4) {
    All |= unsigned(Units[K]) | Units[K + 1] | Units[K + 2] | Units[K + 3];
    S0 += Grid[Units[K] & 0xFF];
    S1 += Grid[Units[K + 1] & 0xFF];
    S2 += Grid[Units[K + 2] & 0xFF];
    S3 += Grid[Units[K + 3] & 0xFF];
  }
  return All < 256 ? (S0 + S1) + (S2 + S3) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

void TTextRows::SetMeasure(TMeasure Measure) {
  FMeasure = std::move(Measure);
  FAdvances.assign(256, {});
}

void TTextRows::SetShaper(const ITextShaper* Shaper) {
  FShaper = Shaper;
  FClusters.clear();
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

const TTextExtent& TTextRows::MeasureCluster(std::u16string_view Cluster) {
  auto Known = FClusters.find(std::u16string(Cluster));
  if (Known == FClusters.end()) {
    TTextExtent Extent;
    if (FShaper != nullptr) {
      Extent = FShaper->Measure(Cluster);
    } else {
      for (const char16_t C : Cluster) {
        Extent.Width += Advance(C);
      }
    }
    Known = FClusters.emplace(std::u16string(Cluster), Extent).first;
  }
  return Known->second;
}

void TTextRows::Layout(std::u16string_view Chars, bool Lines, double WrapWidth) {
  if (FAdvances.empty()) {
    FAdvances.assign(256, {});
  }
  FChars = Chars;
  FLines = Lines;
  // Text that needs no shaping (every encoded URL) is laid out by the
  // plain pass; at the first character that needs shaping, the whole text
  // is laid out again by the pass that measures clusters.
  if (!LayOut<false>(WrapWidth)) {
    LayOut<true>(WrapWidth);
  }
}

TTextRows TTextRows::PlainCopy() const {
  TTextRows Copy;
  Copy.FAdvances.assign(256, {});
  for (char16_t C = 0; C < FirstShapedCode; ++C) {
    Advance(C);
  }
  for (std::size_t Page = 0; Page * 256 < FirstShapedCode; ++Page) {
    Copy.FAdvances[Page] = FAdvances[Page];
  }
  return Copy;
}

bool TTextRows::LayoutPlain(std::u16string_view Chars, bool Lines, double WrapWidth) {
  FChars = Chars;
  FLines = Lines;
  return LayOut<false>(WrapWidth);
}

void TTextRows::TakeLayout(TTextRows&& Other, std::u16string_view Chars) {
  FChars = Chars;
  FLines = Other.FLines;
  FRowStarts = std::move(Other.FRowStarts);
  FChunkX = std::move(Other.FChunkX);
  FUnitAdvances = std::move(Other.FUnitAdvances);
  FShapedChunks = std::move(Other.FShapedChunks);
  FWidest = Other.FWidest;
  FShapedAscent = Other.FShapedAscent;
  FShapedDescent = Other.FShapedDescent;
}

template <bool Shaped> bool TTextRows::LayOut(double WrapWidth) {
  const std::u16string_view Chars = FChars;
  const bool Lines = FLines;
  const std::size_t N = Chars.size();
  FChunkX.assign(N / Chunk + 1, 0.0);
  FRowStarts.assign(1, 0);
  FUnitAdvances.clear();
  FShapedChunks.clear();
  if constexpr (Shaped) {
    FUnitAdvances.resize(N);
    FShapedChunks.assign(N / Chunk + 1, false);
  }
  FWidest = 0;
  FShapedAscent = FShapedDescent = 0;
  const bool Wrap = WrapWidth > 0;
  // The first page, where most texts live, is read here without a call.
  std::vector<float>& Latin = FAdvances[0];
  if (Latin.empty()) {
    Latin.assign(256, -1.0F);
  }
  // A block of Latin units whose advances are known and on the grid, and
  // that fits in the row whole, is summed in one go: a whole chunk where
  // rows do not wrap, otherwise 16 or 4 units. Only where a row may end is
  // the text read unit by unit.
  const bool Blocks = !Shaped;
  std::array<double, 256> Grid{};
  bool GridStale = true;
  auto FreshGrid = [&] {
    if (!GridStale) {
      return;
    }
    for (std::size_t C = 0; C < 256; ++C) {
      const bool Known = Latin[C] >= 0 && OnGrid(Latin[C]) && !(Lines && C == u'\n');
      Grid[C] = Known ? double(Latin[C]) : std::numeric_limits<double>::quiet_NaN();
    }
    GridStale = false;
  };
  auto AdvanceOf = [&](char16_t C) -> double {
    if (C < 256 && Latin[C] >= 0) {
      return Latin[C];
    }
    GridStale = GridStale || C < 256;
    return Advance(C);
  };
  double X = 0;
  std::size_t RowStart = 0;
  double RowX = 0;
  // Just after the row's last blank, where it wraps when it must.
  bool HasBreak = false;
  std::size_t Break = 0;
  double BreakX = 0;
  // Steps over Size Latin units from I when none of them can end the row:
  // each reaches at most as far as the block, and the block fits.
  std::size_t Step = 0;
  auto StepOver = [&](std::size_t I, std::size_t Size) {
    if (I % Size != 0 || I + Size > N) {
      return false;
    }
    FreshGrid();
    const double Sum = GridSum(Chars.data() + I, Size, Grid);
    if (std::isnan(Sum) || (Wrap && X + Sum - RowX > WrapWidth)) {
      return false;
    }
    for (std::size_t J = Size; Wrap && J-- > 0;) {
      if (IsBlank(Chars[I + J])) {
        HasBreak = true;
        Break = I + J + 1;
        BreakX = X;
        for (std::size_t K = I; K < Break; ++K) {
          BreakX += Latin[Chars[K]];
        }
        break;
      }
    }
    X += Sum;
    Step = Size;
    return true;
  };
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
    if (Blocks && I % 4 == 0 && OnGrid(X) &&
        ((!Wrap && StepOver(I, Chunk)) || StepOver(I, Block) || StepOver(I, 4))) {
      I += Step - 1;
      continue;
    }
    const char16_t C = Chars[I];
    if (Lines && C == u'\n') {
      if constexpr (Shaped) {
        FUnitAdvances[I] = 0;
      }
      StartRow(I + 1, X);
      continue;
    }
    double A = 0;
    // The cluster's last unit: the pass goes on after it.
    [[maybe_unused]] std::size_t Last = I;
    if constexpr (!Shaped) {
      if (NeedsShaping(C)) [[unlikely]] {
        return false;
      }
      A = AdvanceOf(C);
    } else {
      // A cluster is measured whole when it needs shaping: any unit of it
      // past Latin (a mark after a Latin letter too). A Latin unit before
      // another is a cluster of its own, but for CR LF.
      const char16_t Next = I + 1 < N ? Chars[I + 1] : u'\0';
      const bool Single = !NeedsShaping(std::max(C, Next)) && !(C == u'\r' && Next == u'\n');
      const std::size_t End = Single ? I + 1 : NextGrapheme(Chars, I);
      bool Complex = false;
      for (std::size_t J = I; J < End && !Complex && !Single; ++J) {
        Complex = NeedsShaping(Chars[J]);
      }
      if (Complex) {
        const TTextExtent& Extent = MeasureCluster(Chars.substr(I, End - I));
        A = Extent.Width;
        FShapedAscent = std::max(FShapedAscent, Extent.Ascent);
        FShapedDescent = std::max(FShapedDescent, Extent.Descent);
        FUnitAdvances[I] = float(A);
        for (std::size_t J = I + 1; J < End; ++J) {
          FUnitAdvances[J] = 0;
          if (J % Chunk == 0) {
            FChunkX[J / Chunk] = X + A;
          }
        }
        FShapedChunks[I / Chunk] = true;
        FShapedChunks[(End - 1) / Chunk] = true;
      } else {
        A = 0;
        for (std::size_t J = I; J < End; ++J) {
          // A cluster of plain units (CR LF) keeps each unit's advance.
          if (J > I && J % Chunk == 0) {
            FChunkX[J / Chunk] = X + A;
          }
          FUnitAdvances[J] = float(AdvanceOf(Chars[J]));
          A += FUnitAdvances[J];
        }
      }
      Last = End - 1;
    }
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
    if constexpr (Shaped) {
      I = Last;
    }
  }
  if (N % Chunk == 0) {
    FChunkX[N / Chunk] = X;
  }
  FWidest = std::max(FWidest, X - RowX);
  return true;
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

bool TTextRows::RowNeedsShaping(std::size_t Row) const {
  if (FShapedChunks.empty()) {
    return false;
  }
  const std::size_t Start = RowStart(Row);
  const std::size_t End = RowEnd(Row);
  for (std::size_t C = Start / Chunk; C * Chunk < End; ++C) {
    if (!FShapedChunks[C]) {
      continue;
    }
    const std::size_t From = std::max(Start, C * Chunk);
    const std::size_t To = std::min(End, (C + 1) * Chunk);
    for (std::size_t I = From; I < To; ++I) {
      if (NeedsShaping(FChars[I]) || FUnitAdvances[I] == 0) {
        return true;
      }
    }
  }
  return false;
}

double TTextRows::X(std::size_t Pos) const {
  const std::size_t From = Pos / Chunk * Chunk;
  double X = FChunkX[Pos / Chunk];
  if (!FUnitAdvances.empty()) {
    for (std::size_t I = From; I < Pos; ++I) {
      X += FUnitAdvances[I];
    }
    return X;
  }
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
  // A chunk may start inside a cluster.
  while (I > From && !FUnitAdvances.empty() && FUnitAdvances[I] == 0 && I < To &&
         !(FLines && FChars[I] == u'\n')) {
    --I;
  }
  double X = this->X(I);
  for (; I < To; ++I) {
    const double A = UnitAdvance(I);
    if (A > 0 && X + A > At) {
      if (Round && At - X > A / 2) {
        ++I;
        while (I < To && !FUnitAdvances.empty() && FUnitAdvances[I] == 0 &&
               !(FLines && FChars[I] == u'\n')) {
          ++I;
        }
      }
      return I;
    }
    X += A;
  }
  return To;
}
