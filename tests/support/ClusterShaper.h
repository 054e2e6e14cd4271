/*
 * Measures every text at one fixed extent and shapes each row as a run of 10-pixel grapheme
 * clusters, so tests can predict caret positions, hit tests and selection spans. Shape copies the
 * text into a TRow. Its CaretX counts the clusters before a position, and Width, PosAt and Spans
 * are all derived from CaretX.
 */
#pragma once
// A stand-in for a platform's shaper in tests that need no windowing
// system: every grapheme cluster is 10 pixels wide, left to right.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/TextBreaks.h"
#include "toolkit/TextShaper.h"

class TClusterShaper : public ITextShaper {
public:
  TTextExtent Measure(std::u16string_view /*Chars*/) const override { return {10, 12, 6}; }
  std::unique_ptr<TShapedRow> Shape(std::u16string_view Chars) const override {
    return std::make_unique<TRow>(std::u16string(Chars));
  }

private:
  class TRow : public TShapedRow {
  public:
    explicit TRow(std::u16string Chars) : FChars(std::move(Chars)) {}
    double Width() const override { return CaretX(FChars.size()); }
    double CaretX(std::size_t Pos) const override {
      double X = 0;
      // Counts every cluster that starts before Pos, so a Pos inside a cluster gives that
      // cluster's right edge: with a two-unit cluster at 0, CaretX(1) is 10.
      for (std::size_t I = 0; I < Pos && I < FChars.size(); I = NextGrapheme(FChars, I)) {
        X += 10;
      }
      return X;
    }
    std::size_t PosAt(double X) const override {
      std::size_t Pos = 0;
      // A point passes a cluster once it reaches the cluster's middle: with one-unit clusters, X =
      // 14 gives 1 and X = 15 gives 2.
      while (Pos < FChars.size() && CaretX(Pos) + 5 <= X) {
        Pos = NextGrapheme(FChars, Pos);
      }
      return Pos;
    }
    void Spans(std::size_t From, std::size_t To, std::vector<TTextSpan>& Out) const override {
      Out.push_back({CaretX(From), CaretX(To)});
    }

  private:
    std::u16string FChars;
  };
};
