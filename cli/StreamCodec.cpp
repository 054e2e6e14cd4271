#include "cli/StreamCodec.h"

#include "codec/urlcodec.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Most chunks produce the first piece of Out, which can then be taken over
// without a copy.
void AppendTo(std::string& Out, std::string&& Piece) {
  if (Out.empty()) {
    Out = std::move(Piece);
  } else {
    Out += Piece;
  }
}

// Whether an escape may start at Position: a position is outside every escape
// when neither of the two bytes before it is a "%". Before the chunk counts as
// outside, since the decoder never cuts a chunk inside an escape.
bool IsBoundary(std::string_view Chunk, std::size_t Position) {
  return (Position < 1 || Chunk[Position - 1] != '%') &&
         (Position < 2 || Chunk[Position - 2] != '%');
}

// The length of the longest prefix of Chunk that ends outside every escape and
// leaves none cut off. Only the last two bytes can start a cut-off escape, so
// the walk starts at the last boundary before them rather than at the front.
std::size_t CompleteLength(std::string_view Chunk) {
  const std::size_t n = Chunk.size();
  std::size_t p = n;
  while (p > 0 && !IsBoundary(Chunk, p)) {
    --p;
  }
  while (p < n) {
    if (Chunk[p] != '%') {
      ++p;
    } else if (n - p < 3) {
      return p;
    } else {
      p += 3;
    }
  }
  return n;
}

} // namespace

void TStreamEncoder::Feed(std::string_view Chunk, std::string& Out) {
  AppendTo(Out, URLEncode(Chunk, FSpaceAsPlus));
}

void TStreamEncoder::Finish(std::string&) {}

void TStreamDecoder::Feed(std::string_view Chunk, std::string& Out) {
  if (!FPending.empty()) {
    const std::size_t Take = std::min(3 - FPending.size(), Chunk.size());
    FPending.append(Chunk.substr(0, Take));
    Chunk.remove_prefix(Take);
    if (FPending.size() < 3) {
      return;
    }
    AppendTo(Out, URLDecode(FPending));
    FPending.clear();
  }
  const std::size_t Complete = CompleteLength(Chunk);
  AppendTo(Out, URLDecode(Chunk.substr(0, Complete)));
  FPending.assign(Chunk.substr(Complete));
}

void TStreamDecoder::Finish(std::string& Out) {
  if (!FPending.empty()) {
    AppendTo(Out, URLDecode(FPending));
    FPending.clear();
  }
}
