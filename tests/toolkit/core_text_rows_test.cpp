// Row starts and pen positions of the text view's layout: wrapping after a
// blank or anywhere inside a run too long for a row, line breaks, and x
// positions and hit tests that skip whole chunks of a long row.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "toolkit/TextRows.h"

namespace {

// Every character 10 wide but 'i' (5) and 'm' (15).
double Measure(char16_t C) {
  return C == u'i' ? 5 : C == u'm' ? 15 : 10;
}

std::vector<std::size_t> Starts(const TTextRows& Rows) {
  std::vector<std::size_t> Result;
  for (std::size_t R = 0; R < Rows.RowCount(); ++R) {
    Result.push_back(Rows.RowStart(R));
  }
  return Result;
}

struct WrapCase {
  const char* Name;
  std::u16string Text;
  bool Lines;
  double Width;
  std::vector<std::size_t> Starts;
};

TEST(TextRowsTest, WrapsAfterABlankOrAnywhereInALongRun) {
  const WrapCase Cases[] = {
      {"after the last blank that fits", u"aaa bbb ccc", true, 75, {0, 8}},
      {"a run longer than a row, anywhere", u"abcdefghjk", true, 35, {0, 3, 6, 9}},
      {"blank first, then anywhere", u"ab cdefghijkl", true, 50, {0, 3, 8}},
      {"blanks hang past the edge", u"aaaa    b", true, 40, {0, 8}},
      {"narrower than a character", u"abc", true, 5, {0, 1, 2}},
      {"line breaks, last line empty", u"ab\ncd\n", true, 0, {0, 3, 6}},
      {"a break inside a wrapped text", u"abcd\nef", true, 25, {0, 2, 5}},
      {"one line keeps '\\n' on its row", u"ab\ncd", false, 0, {0}},
      {"no wrap width, one row per line", u"aaaa bbbb cccc", true, 0, {0}},
      {"empty text", u"", true, 50, {0}},
  };
  for (const WrapCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTextRows Rows;
    Rows.SetMeasure(Measure);
    Rows.Layout(Case.Text, Case.Lines, Case.Width);
    EXPECT_EQ(Starts(Rows), Case.Starts);
  }
}

TEST(TextRowsTest, RowEndsLeaveTheLineBreakOutAndWrapPointsStartTheNextRow) {
  TTextRows Rows;
  Rows.SetMeasure(Measure);
  const std::u16string Text = u"abcd\n\nef";
  Rows.Layout(Text, true, 25);
  ASSERT_EQ(Starts(Rows), (std::vector<std::size_t>{0, 2, 5, 6}));
  EXPECT_EQ(Rows.RowEnd(0), 2u);
  EXPECT_EQ(Rows.RowEnd(1), 4u);
  EXPECT_EQ(Rows.RowEnd(2), 5u);
  EXPECT_EQ(Rows.RowEnd(3), 8u);
  EXPECT_EQ(Rows.RowOf(1), 0u);
  EXPECT_EQ(Rows.RowOf(2), 1u);
  EXPECT_EQ(Rows.RowOf(4), 1u);
  EXPECT_EQ(Rows.RowOf(5), 2u);
  EXPECT_EQ(Rows.RowOf(8), 3u);
  EXPECT_DOUBLE_EQ(Rows.WidestRow(), 20);
}

// A long row mixes widths so that every chunk of running sums differs.
TEST(TextRowsTest, PositionsAndHitsAgreeWithPlainSumsAcrossChunks) {
  std::u16string Text;
  for (int I = 0; I < 1500; ++I) {
    Text += I % 3 == 0 ? u'i' : I % 3 == 1 ? u'm' : u'x';
  }
  TTextRows Rows;
  Rows.SetMeasure(Measure);
  Rows.Layout(Text, false, 0);
  std::vector<double> Sums{0};
  for (char16_t C : Text) {
    Sums.push_back(Sums.back() + Measure(C));
  }
  for (std::size_t Pos : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 1000u, 1499u, 1500u}) {
    SCOPED_TRACE(Pos);
    EXPECT_DOUBLE_EQ(Rows.X(Pos), Sums[Pos]);
    EXPECT_EQ(Rows.PosAt(0, Text.size(), Sums[Pos] + 0.1, false), Pos);
    if (Pos < Text.size()) {
      const double Advance = Measure(Text[Pos]);
      EXPECT_EQ(Rows.PosAt(0, Text.size(), Sums[Pos] + Advance * 0.4, true), Pos);
      EXPECT_EQ(Rows.PosAt(0, Text.size(), Sums[Pos] + Advance * 0.6, true), Pos + 1);
    }
  }
  // A hit is kept inside the range asked about.
  EXPECT_EQ(Rows.PosAt(300, 700, 0, false), 300u);
  EXPECT_EQ(Rows.PosAt(300, 700, Sums.back() + 50, true), 700u);
  EXPECT_DOUBLE_EQ(Rows.WidestRow(), Sums.back());
}

struct SumCase {
  const char* Name;
  double (*Measure)(char16_t);
  // Every how many characters one past Latin comes (0: never).
  int OtherEvery;
};

// Text with a unit past Latin every Every units (none for 0).
std::u16string WithOthers(std::u16string Text, int Every) {
  for (std::size_t I = 0; Every > 0 && I < Text.size(); I += std::size_t(Every)) {
    Text[I] = char16_t(0x100 + I % 50);
  }
  return Text;
}

// Whether every position's X is the sum of the advances before it, as the
// rows keep them, added one after the other (a line break takes none);
// Sum is the whole text's.
bool XsAreSums(const TTextRows& Rows, std::u16string_view Chars, double (*Measure)(char16_t),
               bool Lines, double& Sum) {
  Sum = 0;
  for (std::size_t Pos = 0; Pos <= Chars.size(); ++Pos) {
    if (Rows.X(Pos) != Sum) {
      ADD_FAILURE() << "X(" << Pos << ") is " << Rows.X(Pos) << ", the sum " << Sum;
      return false;
    }
    if (Pos < Chars.size() && !(Lines && Chars[Pos] == u'\n')) {
      Sum += double(float(Measure(Chars[Pos])));
    }
  }
  return true;
}

// Pen positions of a long row are the very sums of one advance after the
// other, whether the advances sit on the fonts' grid of 1/64 pixel (and
// chunks of Latin may be summed at once) or not.
TEST(TextRowsTest, LongRowsPlaceEveryCharacterAtTheSumOfTheAdvancesBefore) {
  const SumCase Cases[] = {
      {"advances on the grid", [](char16_t C) { return 6 + (C % 7) / 64.0; }, 0},
      {"on the grid, with characters past Latin", [](char16_t C) { return 6 + (C % 5) / 64.0; },
       700},
      {"advances off the grid", [](char16_t C) { return 0.1 * (1 + C % 3); }, 0},
      {"off the grid, with characters past Latin", [](char16_t C) { return 0.3 + (C % 4) / 7.0; },
       300},
  };
  std::u16string Text;
  for (int I = 0; I < 5000; ++I) {
    Text += char16_t(u'!' + (I * 37 + I / 11) % 90);
  }
  for (const SumCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::u16string Chars = WithOthers(Text, Case.OtherEvery);
    TTextRows Rows;
    Rows.SetMeasure(Case.Measure);
    Rows.Layout(Chars, false, 0);
    double Sum = 0;
    ASSERT_TRUE(XsAreSums(Rows, Chars, Case.Measure, false, Sum));
    EXPECT_EQ(Rows.WidestRow(), Sum);
  }
}

// The wrapping rule applied one unit after the other, as a reader of the
// rule would: rows of a long text must start exactly there, however many
// units the layout steps over at once.
std::vector<std::size_t> WrapOneByOne(std::u16string_view Text, double (*Advance)(char16_t),
                                      bool Lines, double Width) {
  std::vector<std::size_t> Result{0};
  double X = 0;
  double RowX = 0;
  std::size_t RowStart = 0;
  bool HasBreak = false;
  std::size_t Break = 0;
  double BreakX = 0;
  auto Start = [&](std::size_t At, double AtX) {
    Result.push_back(At);
    RowStart = At;
    RowX = AtX;
    HasBreak = false;
  };
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char16_t C = Text[I];
    if (Lines && C == u'\n') {
      Start(I + 1, X);
      continue;
    }
    const bool Blank = C == u' ' || C == u'\t';
    const double A = double(float(Advance(C)));
    if (!Blank && I > RowStart && X + A - RowX > Width) {
      if (HasBreak) {
        Start(Break, BreakX);
      }
      if (I > RowStart && X + A - RowX > Width) {
        Start(I, X);
      }
    }
    X += A;
    if (Blank) {
      HasBreak = true;
      Break = I + 1;
      BreakX = X;
    }
  }
  return Result;
}

// Words of every length (some longer than a row), blanks and tabs, line
// breaks, and Latin or not as the case asks; wrapped at widths from less
// than a unit to many words.
TEST(TextRowsTest, LongWrappedTextsBreakWhereTheRuleTakenUnitByUnitBreaks) {
  const SumCase Cases[] = {
      {"advances on the grid", [](char16_t C) { return 6 + (C % 7) / 64.0; }, 0},
      {"on the grid, with characters past Latin", [](char16_t C) { return 6 + (C % 5) / 64.0; },
       70},
      {"advances off the grid", [](char16_t C) { return 0.1 * (1 + C % 3); }, 0},
      {"whole pixels", [](char16_t C) { return C == u'i' ? 3.0 : 7.0; }, 0},
  };
  std::u16string Text;
  for (int I = 0; I < 6000; ++I) {
    const int Pick = (I * 37 + I / 13) % 101;
    Text += Pick < 6                  ? u' '
            : Pick == 6               ? u'\t'
            : Pick == 7 && I % 5 == 0 ? u'\n'
                                      : char16_t(u'!' + Pick % 90);
    if (I % 1000 == 500) {
      Text += std::u16string(300, u'x');
    }
  }
  for (const SumCase& Case : Cases) {
    const std::u16string Chars = WithOthers(Text, Case.OtherEvery);
    for (const bool Lines : {true, false}) {
      for (const double Width : {0.2, 5.0, 40.5, 97.25, 440.0, 3000.0}) {
        SCOPED_TRACE(testing::Message() << Case.Name << ", lines " << Lines << ", width " << Width);
        TTextRows Rows;
        Rows.SetMeasure(Case.Measure);
        Rows.Layout(Chars, Lines, Width);
        ASSERT_EQ(Starts(Rows), WrapOneByOne(Chars, Case.Measure, Lines, Width));
        double Sum = 0;
        ASSERT_TRUE(XsAreSums(Rows, Chars, Case.Measure, Lines, Sum));
      }
    }
  }
}

TEST(TextRowsTest, EachCharacterCodeIsMeasuredOnce) {
  int Asked = 0;
  TTextRows Rows;
  Rows.SetMeasure([&Asked](char16_t C) {
    ++Asked;
    return Measure(C);
  });
  const std::u16string Text(100000, u'm');
  Rows.Layout(Text, true, 100);
  EXPECT_EQ(Asked, 1);
  // 100 wide rows of 15-wide characters: six a row.
  EXPECT_EQ(Rows.RowCount(), (Text.size() + 5) / 6);
  EXPECT_EQ(Rows.RowStart(Rows.RowCount() - 1), Text.size() / 6 * 6);
}

// Clusters that need shaping are measured whole, 25 wide here; a row never
// wraps inside one, and no position inside one is a hit, across chunks.
TEST(TextRowsTest, ShapedClustersAreMeasuredWholeAndNeverCut) {
  class TShaper : public ITextShaper {
  public:
    TTextExtent Measure(std::u16string_view) const override { return {25, 14, 5}; }
    std::unique_ptr<TShapedRow> Shape(std::u16string_view) const override { return nullptr; }
  } Shaper;
  // "ab", then e + acute and a family of three (8 units) repeated past
  // the first chunk, then "cd".
  std::u16string Text = u"ab";
  for (int I = 0; I < 60; ++I) {
    Text += u"e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467";
  }
  Text += u"cd";
  TTextRows Rows;
  Rows.SetMeasure(Measure);
  Rows.SetShaper(&Shaper);
  Rows.Layout(Text, true, 100);
  // 2 Latin of 10, then 25 a cluster: x after k clusters is 20 + 25 k.
  for (std::size_t K = 0; K <= 120; ++K) {
    const std::size_t Pos = 2 + (K / 2) * 10 + (K % 2) * 2;
    SCOPED_TRACE(Pos);
    EXPECT_DOUBLE_EQ(Rows.X(Pos), 20 + 25.0 * double(K));
    // A hit in a cluster's right half lands after it, never inside.
    const double Right = 20 + 25.0 * double(K) - 5;
    if (K > 0) {
      EXPECT_EQ(Rows.PosAt(0, Text.size(), Right, true), Pos);
    }
  }
  for (std::size_t R = 1; R < Rows.RowCount(); ++R) {
    const std::size_t Start = Rows.RowStart(R);
    EXPECT_TRUE(Start == 2 || Start == Text.size() - 2 || (Start - 2) % 10 == 0 ||
                (Start - 2) % 10 == 2)
        << Start;
  }
  EXPECT_TRUE(Rows.RowNeedsShaping(1));
  EXPECT_DOUBLE_EQ(Rows.ShapedAscent(), 14);
  // Latin alone takes the plain pass: no row needs shaping.
  Rows.Layout(u"plain text", true, 100);
  EXPECT_FALSE(Rows.RowNeedsShaping(0));
}

} // namespace
