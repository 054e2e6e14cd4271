#pragma once
// Where the rows of a text start and how far each character reaches, so a
// text view can lay out and paint only the rows it shows. One pass over the
// text finds the row starts; x positions come from running sums kept every
// few hundred characters, so a row of any length is measured in a few steps.
// Characters are measured one code at a time, each code once.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class TTextRows {
public:
  // How far a character moves the pen.
  using TMeasure = std::function<double(char16_t)>;

  // Forgets every measured advance.
  void SetMeasure(TMeasure Measure);

  // Lays Chars out; the view must stay valid until the next Layout. With
  // Lines, '\n' ends a row and takes no room. A positive WrapWidth wraps a
  // row after its last blank before the width, or anywhere inside a run of
  // non-blanks too long for a row; blanks at a row's end hang past it.
  void Layout(std::u16string_view Chars, bool Lines, double WrapWidth);

  std::size_t Size() const { return FChars.size(); }
  std::size_t RowCount() const { return FRowStarts.size(); }
  std::size_t RowStart(std::size_t Row) const { return FRowStarts[Row]; }
  // End of the row's characters, its line break excluded.
  std::size_t RowEnd(std::size_t Row) const;
  // The row that shows Pos; a position where a row wraps starts the next.
  std::size_t RowOf(std::size_t Pos) const;

  // Pen position before Pos, counted from the start of the text.
  double X(std::size_t Pos) const;
  double Width(std::size_t From, std::size_t To) const { return X(To) - X(From); }
  double WidestRow() const { return FWidest; }
  // The position in [From, To] whose edge lies nearest the pen position At,
  // or with Round false the last one whose edge is at or before At.
  std::size_t PosAt(std::size_t From, std::size_t To, double At, bool Round) const;

  double Advance(char16_t C) const;

private:
  static constexpr std::size_t Chunk = 256;

  TMeasure FMeasure;
  // Measured advances by character code in pages of 256 codes, made when
  // first needed (most texts touch one or two); negative until measured.
  mutable std::vector<std::vector<float>> FAdvances;
  std::u16string_view FChars;
  bool FLines = false;
  std::vector<std::size_t> FRowStarts{0};
  // X of every Chunk-th position.
  std::vector<double> FChunkX{0.0};
  double FWidest = 0;
};
