#pragma once
// A text view's characters as they were when taken: a shared copy of the
// view's own string keeps them, and they become bytes on whichever thread
// reads them.

#include <memory>
#include <utility>

#include "toolkit/Backend.h"
#include "toolkit/TextCodec.h"

template <class TString> struct TTextTraits;

template <class TString> class TCharsSnapshot : public ITextSnapshotImpl {
public:
  explicit TCharsSnapshot(TString Chars) : FChars(std::move(Chars)) {}
  std::size_t Size() const override { return CharsToTextSize(View()); }
  void Pieces(const std::function<void(std::string_view Piece)>& Take) const override {
    CharsToTextInPieces(View(), Take);
  }

private:
  std::u16string_view View() const { return TTextTraits<TString>::View(FChars); }
  TString FChars;
};
