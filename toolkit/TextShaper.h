#pragma once
// The seam between the neutral text editor and a platform's text engine.
// Text that needs no shaping (every character below U+0300: Latin, and so
// every encoded URL) is measured one character at a time from a table; a
// row that holds anything else is handed to the platform whole, so that
// its scripts join, its bidi runs are ordered and missing glyphs come from
// fallback fonts, and the editor asks the shaped row where its carets and
// selections lie. A caret or a selection never cuts a row into pieces that
// are shaped apart: the backend paints the selection by clipping the same
// shaped row.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// A horizontal stretch of a row, in pixels from the row's left edge.
struct TTextSpan {
  double Left = 0;
  double Right = 0;
};

// How far a run of characters moves the pen and how far its glyphs reach
// above and below the baseline (marks of fallback fonts included).
struct TTextExtent {
  double Width = 0;
  double Ascent = 0;
  double Descent = 0;
};

// One row shaped as a whole. Positions count UTF-16 units from the row's
// start, 0 to the row's length.
class TShapedRow {
public:
  virtual ~TShapedRow() = default;
  virtual double Width() const = 0;
  // Where the caret before Pos stands.
  virtual double CaretX(std::size_t Pos) const = 0;
  // The caret stop nearest X.
  virtual std::size_t PosAt(double X) const = 0;
  // The stretches covering the glyphs of From..To: one for a run in one
  // direction, several where the selection crosses a change of direction.
  virtual void Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const = 0;
  // Whether the row's own direction (that of its first strong character)
  // is right to left.
  virtual bool RightToLeft() const { return false; }
};

class ITextShaper {
public:
  virtual ~ITextShaper() = default;
  // A grapheme cluster (or a short run) as the platform draws it.
  virtual TTextExtent Measure(std::u16string_view Chars) const = 0;
  // Control characters in Chars show as blanks; a tab is never passed.
  virtual std::unique_ptr<TShapedRow> Shape(std::u16string_view Chars) const = 0;
};

// Whether a character can be measured on its own from a table: below the
// combining marks no character joins, reorders or changes its neighbours.
inline constexpr char16_t FirstShapedCode = 0x0300;
inline bool NeedsShaping(char16_t C) {
  return C >= FirstShapedCode;
}
