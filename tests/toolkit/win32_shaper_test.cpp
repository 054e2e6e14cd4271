// Uniscribe behind the Win32 views: rows of every script shaped whole, caret
// positions in visual order, selection spans across direction changes, and
// a selection drawn by clipping the same shaped row.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/TextBreaks.h"
#include "toolkit/win32/Win32Shaper.h"

namespace {

// A memory context with the program's window font and a bitmap whose
// pixels the test reads.
class TShaperContext {
public:
  static constexpr int Width = 400;
  static constexpr int Height = 30;

  TShaperContext() {
    LOGFONTW Face{};
    Face.lfHeight = -11;
    std::wstring_view Name = L"MS Sans Serif";
    std::copy(Name.begin(), Name.end(), Face.lfFaceName);
    FFont = CreateFontIndirectW(&Face);
    FDc = CreateCompatibleDC(nullptr);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    FBitmap = CreateDIBSection(FDc, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    FPixels = static_cast<std::uint32_t*>(Bits);
    SelectObject(FDc, FBitmap);
    SelectObject(FDc, FFont);
    SetBkMode(FDc, TRANSPARENT);
  }
  ~TShaperContext() {
    DeleteDC(FDc);
    DeleteObject(FBitmap);
    DeleteObject(FFont);
  }

  HDC Dc() const { return FDc; }
  void Clear() {
    GdiFlush();
    std::fill(FPixels, FPixels + Width * Height, 0xFFFFFFu);
  }
  std::vector<std::uint32_t> Pixels() const {
    GdiFlush();
    return {FPixels, FPixels + Width * Height};
  }

private:
  HDC FDc;
  HFONT FFont;
  HBITMAP FBitmap;
  std::uint32_t* FPixels = nullptr;
};

double Total(const std::vector<TTextSpan>& Spans) {
  double Sum = 0;
  for (const TTextSpan& Span : Spans) {
    Sum += Span.Right - Span.Left;
  }
  return Sum;
}

struct TScriptCase {
  const char* Name;
  std::u16string Chars;
  // Whether the text runs right to left inside the left-to-right row.
  bool RightToLeft;
};

const TScriptCase Scripts[] = {
    {"mixed bidi", u"abc \u0645\u0631\u062D\u0628\u0627 123 def", false},
    {"ZWJ family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", false},
    {"flag", u"\U0001F1EB\U0001F1F7", false},
    {"Arabic", u"\u0645\u0631\u062D\u0628\u0627", true},
    {"Hebrew", u"\u05E9\u05DC\u05D5\u05DD", true},
    {"Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947", false},
    {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", false},
    {"e and a combining acute", u"e\u0301", false},
    {"CJK", u"\u6F22\u5B57", false},
};

TEST(Win32ShaperTest, EveryScriptIsOneRowWhoseCaretsAndSpansAgree) {
  TShaperContext Context;
  const TWin32Shaper Shaper(Context.Dc());
  for (const TScriptCase& Case : Scripts) {
    SCOPED_TRACE(Case.Name);
    const auto Row = Shaper.ShapeRow(Case.Chars);
    const std::size_t Length = Case.Chars.size();
    ASSERT_GT(Row->Width(), 0);
    EXPECT_EQ(Shaper.Measure(Case.Chars).Width, Row->Width());
    // The whole row selected is one stretch over all of it.
    std::vector<TTextSpan> Spans;
    Row->Spans(0, Length, Spans);
    ASSERT_EQ(Spans.size(), 1u);
    EXPECT_EQ(Spans[0].Left, 0);
    EXPECT_EQ(Spans[0].Right, Row->Width());
    // The row's ends are its text's ends, swapped for right-to-left text.
    EXPECT_EQ(Row->CaretX(0), Case.RightToLeft ? Row->Width() : 0);
    EXPECT_EQ(Row->CaretX(Length), Case.RightToLeft ? 0 : Row->Width());
    double Parts = 0;
    for (std::size_t Pos = 0; Pos <= Length; ++Pos) {
      SCOPED_TRACE(Pos);
      const double X = Row->CaretX(Pos);
      EXPECT_GE(X, 0);
      EXPECT_LE(X, Row->Width());
      // A click lands between clusters; on a caret's place, at that place.
      const std::size_t Hit = Row->PosAt(X);
      EXPECT_TRUE(IsGraphemeBoundary(Case.Chars, Hit)) << Hit;
      if (IsGraphemeBoundary(Case.Chars, Pos)) {
        EXPECT_EQ(Row->CaretX(Hit), X);
      }
      if (Pos < Length) {
        Row->Spans(Pos, Pos + 1, Spans);
        Parts += Total(Spans);
      }
    }
    // The characters' glyphs tile the row.
    EXPECT_EQ(Parts, Row->Width());
  }
}

TEST(Win32ShaperTest, ArabicRunsRightToLeftAndASelectionAcrossItSplits) {
  TShaperContext Context;
  const TWin32Shaper Shaper(Context.Dc());
  // "abc " 0..4, the Arabic word 4..9, " 123 def" after it.
  const std::u16string Mixed = u"abc \u0645\u0631\u062D\u0628\u0627 123 def";
  const auto Row = Shaper.ShapeRow(Mixed);
  for (std::size_t Pos = 0; Pos < 4; ++Pos) {
    EXPECT_LT(Row->CaretX(Pos), Row->CaretX(Pos + 1)) << Pos;
  }
  for (std::size_t Pos = 4; Pos < 9; ++Pos) {
    EXPECT_GT(Row->CaretX(Pos), Row->CaretX(Pos + 1)) << Pos;
  }
  // The Arabic word stands right of where the Latin text before it ends.
  EXPECT_GT(Row->CaretX(9), Row->CaretX(3));
  const struct {
    std::size_t From;
    std::size_t To;
  } Selections[] = {{2, 7}, {6, 15}, {8, 14}};
  for (const auto& Selection : Selections) {
    SCOPED_TRACE(testing::Message() << Selection.From << ".." << Selection.To);
    std::vector<TTextSpan> Spans;
    Row->Spans(Selection.From, Selection.To, Spans);
    EXPECT_GE(Spans.size(), 2u);
    for (std::size_t I = 1; I < Spans.size(); ++I) {
      EXPECT_GT(Spans[I].Left, Spans[I - 1].Right);
    }
    // Exactly the selected characters' glyphs, each once.
    double Glyphs = 0;
    std::vector<TTextSpan> One;
    for (std::size_t Pos = Selection.From; Pos < Selection.To; ++Pos) {
      Row->Spans(Pos, Pos + 1, One);
      Glyphs += Total(One);
    }
    EXPECT_EQ(Total(Spans), Glyphs);
  }
}

TEST(Win32ShaperTest, ControlCharactersShowAsBlanks) {
  TShaperContext Context;
  const TWin32Shaper Shaper(Context.Dc());
  const auto Blank = Shaper.ShapeRow(u"a z\u05D0");
  for (const char16_t Control : {u'\x01', u'\t', u'\x1F', u'\x7F'}) {
    std::u16string Chars = u"a z\u05D0";
    Chars[1] = Control;
    const auto Row = Shaper.ShapeRow(Chars);
    EXPECT_EQ(Row->Width(), Blank->Width()) << int(Control);
    EXPECT_EQ(Row->CaretX(2), Blank->CaretX(2)) << int(Control);
  }
  const auto Empty = Shaper.ShapeRow(u"");
  EXPECT_EQ(Empty->Width(), 0);
  EXPECT_EQ(Empty->CaretX(0), 0);
  EXPECT_EQ(Empty->PosAt(10), 0u);
}

TEST(Win32ShaperTest, ASelectionIsTheSameGlyphsClipped) {
  TShaperContext Context;
  const TWin32Shaper Shaper(Context.Dc());
  const std::u16string Mixed = u"abc \u0645\u0631\u062D\u0628\u0627 123 def";
  const auto Row = Shaper.ShapeRow(Mixed);
  const RECT All{0, 0, TShaperContext::Width, TShaperContext::Height};
  constexpr int Left = 5;
  constexpr int Top = 5;
  Context.Clear();
  Row->Draw(Left, Top, All, COLORREF(0x000000));
  const std::vector<std::uint32_t> Plain = Context.Pixels();
  std::vector<TTextSpan> Spans;
  Row->Spans(2, 7, Spans);
  ASSERT_GE(Spans.size(), 2u);
  // The selected part drawn again in another colour, clipped to its spans.
  for (const TTextSpan& Span : Spans) {
    const RECT Band{Left + int(Span.Left), 0, Left + int(Span.Right), TShaperContext::Height};
    Row->Draw(Left, Top, Band, COLORREF(0x0000FF));
  }
  const std::vector<std::uint32_t> Selected = Context.Pixels();
  int Ink = 0;
  int Recoloured = 0;
  for (int Y = 0; Y < TShaperContext::Height; ++Y) {
    for (int X = 0; X < TShaperContext::Width; ++X) {
      const std::uint32_t Before = Plain[std::size_t(Y * TShaperContext::Width + X)];
      const std::uint32_t After = Selected[std::size_t(Y * TShaperContext::Width + X)];
      bool InSpan = false;
      for (const TTextSpan& Span : Spans) {
        InSpan = InSpan || (X >= Left + Span.Left && X < Left + Span.Right);
      }
      Ink += Before != 0xFFFFFFu ? 1 : 0;
      if (!InSpan) {
        EXPECT_EQ(After, Before) << X << "," << Y;
      } else if (Before == 0xFFFFFFu) {
        // Where the row left the ground, the selection leaves it too: no
        // glyph moved.
        EXPECT_EQ(After, 0xFFFFFFu) << X << "," << Y;
      } else {
        Recoloured += After != Before ? 1 : 0;
      }
    }
  }
  EXPECT_GT(Ink, 50);
  EXPECT_GT(Recoloured, 20);
}

} // namespace
