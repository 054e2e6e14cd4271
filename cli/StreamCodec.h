#pragma once

// The URL codec over a stream that arrives in chunks of any size. Feeding the
// chunks one after another and then calling Finish gives exactly what the codec
// gives for the whole input at once.

#include <string>
#include <string_view>

class TStreamCodec {
public:
  virtual ~TStreamCodec() = default;
  // Appends to Out what can be converted of Chunk, given all chunks before it.
  virtual void Feed(std::string_view Chunk, std::string& Out) = 0;
  // Appends whatever was held back, as at the end of the input.
  virtual void Finish(std::string& Out) = 0;
};

// Encoding looks at one byte at a time, so it holds nothing back.
class TStreamEncoder : public TStreamCodec {
public:
  explicit TStreamEncoder(bool SpaceAsPlus) : FSpaceAsPlus(SpaceAsPlus) {}
  void Feed(std::string_view Chunk, std::string& Out) override;
  void Finish(std::string& Out) override;

private:
  bool FSpaceAsPlus;
};

// An escape is "%" and the two bytes after it, and a chunk may end inside one:
// the decoder then holds back the "%" and at most one byte after it until the
// next chunk completes the escape, or Finish decodes it as cut off by the end.
class TStreamDecoder : public TStreamCodec {
public:
  void Feed(std::string_view Chunk, std::string& Out) override;
  void Finish(std::string& Out) override;
  // The bytes held back for the next chunk: empty, "%" or "%" and one byte.
  std::string_view Pending() const { return FPending; }

private:
  std::string FPending;
};
