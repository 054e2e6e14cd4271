#pragma once
// Where the rows of a text start and how far each character reaches, so a
// text view can lay out and paint only the rows it shows. One pass over the
// text finds the row starts; x positions come from running sums kept every
// few hundred characters, so a row of any length is measured in a few steps.
// Characters that need no shaping are measured one code at a time, each
// code once; a grapheme cluster that needs shaping (a letter with its marks,
// an emoji sequence, any script past Latin) is measured whole by the
// platform's shaper and its width given to its first unit.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/TextShaper.h"

class TTextRows {
public:
  // How far a character moves the pen.
  using TMeasure = std::function<double(char16_t)>;

  // Forgets every measured advance.
  void SetMeasure(TMeasure Measure);
  // Measures clusters that need shaping; without one they are measured one
  // unit at a time. Forgets what it measured.
  void SetShaper(const ITextShaper* Shaper);

  // Lays Chars out; the view must stay valid until the next Layout. With
  // Lines, '\n' ends a row and takes no room. A positive WrapWidth wraps a
  // row after its last blank before the width, or anywhere inside a run of
  // non-blanks too long for a row, never inside a cluster; blanks at a
  // row's end hang past it.
  void Layout(std::u16string_view Chars, bool Lines, double WrapWidth);

  // Laying out on another thread: a copy that measures nothing itself,
  // with every code that needs no shaping measured beforehand (here, on
  // the thread that measures). Its LayoutPlain gives up (false) where the
  // text needs shaping; TakeLayout then hands what it laid out to the rows
  // that measure, for Chars with the same content.
  TTextRows PlainCopy() const;
  bool LayoutPlain(std::u16string_view Chars, bool Lines, double WrapWidth);
  void TakeLayout(TTextRows&& Other, std::u16string_view Chars);

  std::size_t Size() const { return FChars.size(); }
  std::size_t RowCount() const { return FRowStarts.size(); }
  std::size_t RowStart(std::size_t Row) const { return FRowStarts[Row]; }
  // End of the row's characters, its line break excluded.
  std::size_t RowEnd(std::size_t Row) const;
  // The row that shows Pos; a position where a row wraps starts the next.
  std::size_t RowOf(std::size_t Pos) const;
  // Whether the row holds a character that needs shaping.
  bool RowNeedsShaping(std::size_t Row) const;

  // Pen position before Pos, counted from the start of the text.
  double X(std::size_t Pos) const;
  double Width(std::size_t From, std::size_t To) const { return X(To) - X(From); }
  double WidestRow() const { return FWidest; }
  // The position in [From, To] whose edge lies nearest the pen position At,
  // or with Round false the last one whose edge is at or before At; never
  // inside a shaped cluster.
  std::size_t PosAt(std::size_t From, std::size_t To, double At, bool Round) const;

  // How far the glyphs of shaped clusters reach past the font's own
  // ascent and descent (marks of fallback fonts); 0 without any.
  double ShapedAscent() const { return FShapedAscent; }
  double ShapedDescent() const { return FShapedDescent; }

  double Advance(char16_t C) const;
  // The advance of the unit at Pos as laid out: a shaped cluster's width
  // on its first unit, 0 on the rest.
  double UnitAdvance(std::size_t Pos) const {
    return FUnitAdvances.empty() ? Advance(FChars[Pos]) : FUnitAdvances[Pos];
  }

private:
  static constexpr std::size_t Chunk = 256;
  // Latin units stepped over at once where a whole chunk is not; divides
  // Chunk.
  static constexpr std::size_t Block = 16;

  const TTextExtent& MeasureCluster(std::u16string_view Cluster);
  // One pass over the text; the plain pass gives up (false) at the first
  // character that needs shaping.
  template <bool Shaped> bool LayOut(double WrapWidth);

  TMeasure FMeasure;
  const ITextShaper* FShaper = nullptr;
  // Measured advances by character code in pages of 256 codes, made when
  // first needed (most texts touch one or two); negative until measured.
  mutable std::vector<std::vector<float>> FAdvances;
  std::unordered_map<std::u16string, TTextExtent> FClusters;
  std::u16string_view FChars;
  bool FLines = false;
  std::vector<std::size_t> FRowStarts{0};
  // X of every Chunk-th position.
  std::vector<double> FChunkX{0.0};
  // Once the text holds a cluster that needs shaping: every unit's advance
  // (a cluster's on its first unit), and which chunks hold such clusters.
  std::vector<float> FUnitAdvances;
  std::vector<bool> FShapedChunks;
  double FWidest = 0;
  double FShapedAscent = 0;
  double FShapedDescent = 0;
};
