#include "toolkit/win32/Win32Shaper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <usp10.h>

#include "toolkit/TextBreaks.h"

namespace {

// The direction of the first character with one of its own; digits,
// blanks, punctuation and emoji have none.
bool StartsRightToLeft(std::u16string_view Chars) {
  for (const char16_t C : Chars) {
    if ((C >= 0x0590 && C < 0x0900) || (C >= 0xFB1D && C < 0xFE00) || (C >= 0xFE70 && C < 0xFF00)) {
      return true;
    }
    const bool Letter = (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') ||
                        (C >= 0x00C0 && C < 0x0590 && C != 0x00D7 && C != 0x00F7) ||
                        (C >= 0x0900 && C < 0x2000) || (C >= 0x3040 && C < 0xD800);
    if (Letter) {
      return false;
    }
  }
  return false;
}

class TUniscribeRow : public TWin32ShapedRow {
public:
  TUniscribeRow(HDC Dc, std::u16string_view Chars)
      : FDc(Dc), FChars(Chars), FLength(Chars.size()), FRightToLeft(StartsRightToLeft(Chars)) {
    if (Chars.empty()) {
      return;
    }
    // Control characters show as blanks and take a blank's room.
    std::wstring Shown(Chars.size(), L' ');
    std::transform(Chars.begin(), Chars.end(), Shown.begin(),
                   [](char16_t C) { return C < 0x20 || C == 0x7F ? L' ' : wchar_t(C); });
    // The row is a paragraph in the direction of its first letter, as text
    // boxes take it; runs of the other direction are ordered inside it.
    SCRIPT_CONTROL Control{};
    SCRIPT_STATE State{};
    State.uBidiLevel = FRightToLeft ? 1 : 0;
    const int Length = int(Shown.size());
    const DWORD Flags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | (FRightToLeft ? SSA_RTL : 0);
    if (FAILED(ScriptStringAnalyse(Dc, Shown.data(), Length, Length * 3 / 2 + 16, -1, Flags, 0,
                                   &Control, &State, nullptr, nullptr, nullptr, &FAnalysis))) {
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
  bool RightToLeft() const override { return FRightToLeft; }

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
    // The caret stop (a grapheme cluster's edge) whose caret stands nearest
    // X. Uniscribe's own answer is not used: where runs of both directions
    // meet, the position after the character under X may stand far away
    // (after a blank before an Arabic word is that word's right edge), and
    // it knows no emoji sequences.
    std::size_t Best = 0;
    double Nearest = -1;
    for (std::size_t Pos = 0; Pos <= FLength; Pos = NextGrapheme(FChars, Pos)) {
      const double Distance = std::abs(CaretX(Pos) - X);
      if (Nearest < 0 || Distance < Nearest) {
        Nearest = Distance;
        Best = Pos;
      }
      if (Pos == FLength) {
        break;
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
  std::u16string FChars;
  std::size_t FLength;
  bool FRightToLeft;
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
