#include "toolkit/win32/Win32Shaper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <usp10.h>

namespace {

class TUniscribeRow : public TWin32ShapedRow {
public:
  TUniscribeRow(HDC Dc, std::u16string_view Chars) : FDc(Dc), FLength(Chars.size()) {
    if (Chars.empty()) {
      return;
    }
    // Control characters show as blanks and take a blank's room.
    std::wstring Shown(Chars.size(), L' ');
    std::transform(Chars.begin(), Chars.end(), Shown.begin(),
                   [](char16_t C) { return C < 0x20 || C == 0x7F ? L' ' : wchar_t(C); });
    // A left-to-right paragraph: right-to-left runs are ordered inside it.
    SCRIPT_CONTROL Control{};
    SCRIPT_STATE State{};
    const int Length = int(Shown.size());
    if (FAILED(ScriptStringAnalyse(Dc, Shown.data(), Length, Length * 3 / 2 + 16, -1,
                                   SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, 0, &Control, &State,
                                   nullptr, nullptr, nullptr, &FAnalysis))) {
      FAnalysis = nullptr;
      return;
    }
    if (const SIZE* Size = ScriptString_pSize(FAnalysis)) {
      FWidth = Size->cx;
    }
  }
  ~TUniscribeRow() override {
    if (FAnalysis != nullptr) {
      ScriptStringFree(&FAnalysis);
    }
  }
  TUniscribeRow(const TUniscribeRow&) = delete;
  TUniscribeRow& operator=(const TUniscribeRow&) = delete;

  double Width() const override { return FWidth; }

  double CaretX(std::size_t Pos) const override {
    if (FAnalysis == nullptr) {
      return 0;
    }
    // Before a character: its leading edge (the right one in a
    // right-to-left run); at the end: the last character's trailing edge.
    int X = 0;
    if (Pos < FLength) {
      ScriptStringCPtoX(FAnalysis, int(Pos), FALSE, &X);
    } else {
      ScriptStringCPtoX(FAnalysis, int(FLength) - 1, TRUE, &X);
    }
    return X;
  }

  std::size_t PosAt(double X) const override {
    if (FAnalysis == nullptr) {
      return 0;
    }
    // Uniscribe names the character under X; where runs of both directions
    // meet, the position after it may stand far away (after a blank before
    // an Arabic word is that word's right edge). The position whose caret
    // stands nearest X answers; on a tie, Uniscribe's.
    const int At = std::clamp(int(X), 0, std::max(0, FWidth - 1));
    int Cp = 0;
    int Trailing = 0;
    ScriptStringXtoCP(FAnalysis, At, &Cp, &Trailing);
    std::size_t Best =
        std::size_t(std::clamp<long long>((long long)(Cp) + Trailing, 0, (long long)(FLength)));
    double Nearest = std::abs(CaretX(Best) - X);
    for (std::size_t Pos = 0; Pos <= FLength && Nearest > 0; ++Pos) {
      const double Distance = std::abs(CaretX(Pos) - X);
      if (Distance < Nearest) {
        Nearest = Distance;
        Best = Pos;
      }
    }
    return Best;
  }

  void Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const override {
    Out.clear();
    To = std::min(To, FLength);
    if (FAnalysis == nullptr || From >= To) {
      return;
    }
    // Each character's glyphs from edge to edge, in visual order, joined
    // where they touch.
    std::vector<TTextSpan> Pieces;
    Pieces.reserve(To - From);
    for (std::size_t I = From; I < To; ++I) {
      int Lead = 0;
      int Trail = 0;
      ScriptStringCPtoX(FAnalysis, int(I), FALSE, &Lead);
      ScriptStringCPtoX(FAnalysis, int(I), TRUE, &Trail);
      if (Lead != Trail) {
        Pieces.push_back({double(std::min(Lead, Trail)), double(std::max(Lead, Trail))});
      }
    }
    std::sort(Pieces.begin(), Pieces.end(),
              [](const TTextSpan& A, const TTextSpan& B) { return A.Left < B.Left; });
    for (const TTextSpan& Piece : Pieces) {
      if (!Out.empty() && Piece.Left <= Out.back().Right) {
        Out.back().Right = std::max(Out.back().Right, Piece.Right);
      } else {
        Out.push_back(Piece);
      }
    }
  }

  void Draw(int X, int Y, const RECT& Clip, COLORREF Colour) const override {
    if (FAnalysis == nullptr) {
      return;
    }
    // Clipped by the context, which every Uniscribe honours.
    const int Saved = SaveDC(FDc);
    IntersectClipRect(FDc, Clip.left, Clip.top, Clip.right, Clip.bottom);
    SetTextColor(FDc, Colour);
    ScriptStringOut(FAnalysis, X, Y, 0, nullptr, 0, 0, FALSE);
    RestoreDC(FDc, Saved);
  }

private:
  HDC FDc;
  std::size_t FLength;
  SCRIPT_STRING_ANALYSIS FAnalysis = nullptr;
  int FWidth = 0;
};

} // namespace

TTextExtent TWin32Shaper::Measure(std::u16string_view Chars) const {
  TEXTMETRICW Metrics{};
  GetTextMetricsW(FDc, &Metrics);
  return {TUniscribeRow(FDc, Chars).Width(), double(Metrics.tmAscent), double(Metrics.tmDescent)};
}

std::unique_ptr<TShapedRow> TWin32Shaper::Shape(std::u16string_view Chars) const {
  return ShapeRow(Chars);
}

std::unique_ptr<TWin32ShapedRow> TWin32Shaper::ShapeRow(std::u16string_view Chars) const {
  return std::make_unique<TUniscribeRow>(FDc, Chars);
}
