#pragma once
// A line of a text replaced in two halves, so that a line of megabytes is
// converted and laid out off the event loop. The editor takes the text as
// it is and its rows' measures (TTextEditor::PrepareLine, on the GUI
// thread); Fill makes the new text, its rows and its bytes on any thread;
// the editor then takes them (TTextEditor::PutLine, on the GUI thread), or
// replaces the line once more if its text or layout changed in between.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "toolkit/Backend.h"
#include "toolkit/HugePages.h"
#include "toolkit/TextCodec.h"
#include "toolkit/TextLines.h"
#include "toolkit/TextRows.h"

template <class TString> struct TTextTraits;

// TextToLines of ASCII, a long text in two halves at once: the pages of
// the new characters are faulted in on two cores. The halves meet outside
// a CR LF, and the second starts where the first's units end: one for each
// byte, but one for each CR LF.
inline std::size_t AsciiToLinesTwoWays(std::string_view Text, char16_t* Out) {
  constexpr std::size_t Long = std::size_t(8) << 20;
  std::size_t Half = Text.size() / 2;
  while (Half > 0 && Text[Half - 1] == '\r') {
    --Half;
  }
  if (Text.size() < Long || Half == 0) {
    return TextToLines(Text, Out);
  }
  const std::string_view First = Text.substr(0, Half);
  std::size_t Pairs = 0;
  for (std::size_t At = First.find('\r'); At != std::string_view::npos && At + 1 < First.size();
       At = First.find('\r', At + 1)) {
    Pairs += First[At + 1] == '\n' ? 1 : 0;
  }
  std::size_t Second = 0;
  std::thread Other([&] { Second = TextToLines(Text.substr(Half), Out + Half - Pairs); });
  const std::size_t Made = TextToLines(First, Out);
  Other.join();
  return Made + Second;
}

template <class TString> struct TLinePut {
  using Traits = TTextTraits<TString>;
  using TBytes = typename Traits::TBytes;

  // Taken from the editor.
  int Index = 0;
  TString Before;
  std::uint64_t Version = 0;
  TTextRows Rows;
  bool Lines = true;
  double WrapWidth = 0;

  // Made by Fill.
  bool Found = false;
  std::size_t Start = 0;
  std::size_t End = 0;
  std::size_t Added = 0;
  TString Next;
  bool LaidOut = false;
  // The whole new text as the program copies it, and where the line's
  // bytes lie in it.
  TBytes Bytes;
  std::size_t LineFrom = 0;
  std::size_t LineSize = 0;

  std::string_view LineBytes() const { return Traits::BytesView(Bytes).substr(LineFrom, LineSize); }

  // Line takes the place of line Index.
  void Fill(std::string Line) { Fill(Line.size(), HandingOver(Line)); }

  // The line that takes the place of line Index is written by Write, into
  // room for Room bytes, straight into the block of the new text's bytes.
  void Fill(std::size_t Room, const TLineWriter& Write) {
    const std::u16string_view Now = Traits::View(Before);
    if (Index < 0 || !FindLine(Now, std::size_t(Index), Start, End)) {
      return;
    }
    Found = true;
    const std::u16string_view Head = Now.substr(0, Start);
    const std::u16string_view Tail = Now.substr(End);

    Bytes = Traits::Bytes(3 * Head.size() + Room + 3 * Tail.size());
    char* Out = Traits::BytesData(Bytes);
    std::size_t Size = LinesToText(Head, Out);
    LineFrom = Size;
    const std::string_view Source(Out + Size, Write(Out + Size));

    Next = Traits::Uninitialized(Start + Source.size() + Tail.size());
    char16_t* Chars = Traits::Data(Next);
    PreferHugePages(Chars, (Start + Source.size() + Tail.size()) * sizeof(char16_t));
    std::copy_n(Head.data(), Head.size(), Chars);
    const bool Ascii = IsAscii(Source);
    Added = Ascii ? AsciiToLinesTwoWays(Source, Chars + Start) : TextToLines(Source, Chars + Start);
    std::copy_n(Tail.data(), Tail.size(), Chars + Start + Added);
    Traits::Truncate(Next, Start + Added + Tail.size());

    if (Ascii) {
      // ASCII reads back as itself: the bytes stay where they were written.
      Size += Source.size();
    } else {
      // Bytes that are not UTF-8 read back as U+FFFD, three bytes each, so
      // the bytes the area copies are made again from its characters.
      TBytes Copied = Traits::Bytes(LineFrom + 3 * Added + 3 * Tail.size());
      Out = Traits::BytesData(Copied);
      std::memcpy(Out, Traits::BytesData(Bytes), LineFrom);
      Size += LinesToText(Traits::View(Next).substr(Start, Added), Out + Size);
      Bytes = std::move(Copied);
      Out = Traits::BytesData(Bytes);
    }
    LineSize = Size - LineFrom;
    Size += LinesToText(Tail, Out + Size);
    Traits::TruncateBytes(Bytes, Size);
    LaidOut = Rows.LayoutPlain(Traits::View(Next), Lines, WrapWidth);
  }
};

// Line breaks of other programs (CR LF, a lone CR, U+2028, U+2029) as a
// text area's own '\n'; a one-line box takes a text as it is.
template <class TString> TString NormalizedBreaks(TString Chars, bool SingleLine) {
  using Traits = TTextTraits<TString>;
  if (SingleLine) {
    return Chars;
  }
  const std::u16string_view In = Traits::View(Chars);
  auto Break = [](char16_t C) { return C == u'\r' || C == 0x2028 || C == 0x2029; };
  if (std::none_of(In.begin(), In.end(), Break)) {
    return Chars;
  }
  std::u16string Out;
  Out.reserve(In.size());
  for (std::size_t I = 0; I < In.size(); ++I) {
    const char16_t C = In[I];
    if (Break(C)) {
      Out += u'\n';
      if (C == u'\r' && I + 1 < In.size() && In[I + 1] == u'\n') {
        ++I;
      }
    } else {
      Out += C;
    }
  }
  return Traits::Make(Out);
}

// A text at least this long (in units or bytes) is read, converted and laid
// out for a paste on another thread: on the event loop it would hold the
// window up.
inline constexpr std::size_t LongPaste = std::size_t(1) << 20;

// A paste of megabytes made ready off the event loop: its line breaks made
// the view's own and, when it takes the place of the whole text, its rows
// laid out (TTextEditor::PreparePaste, then Fill on any thread, then
// TTextEditor::PutPaste).
template <class TString> struct TPastePut {
  using Traits = TTextTraits<TString>;

  // Taken from the editor.
  std::uint64_t Version = 0;
  bool SingleLine = false;
  bool LayOut = false;
  TTextRows Rows;
  bool Lines = true;
  double WrapWidth = 0;

  // Made by Fill.
  TString Chars;
  bool LaidOut = false;

  void Fill(TString Pasted) {
    Chars = NormalizedBreaks(std::move(Pasted), SingleLine);
    LaidOut = LayOut && Rows.LayoutPlain(Traits::View(Chars), Lines, WrapWidth);
  }
};

// A view's line replacement as the neutral controls hand it round.
template <class TString> class TEditorLinePut : public ILinePutImpl {
public:
  explicit TEditorLinePut(TLinePut<TString> Put) : Put(std::move(Put)) {}
  void Fill(std::size_t Room, const TLineWriter& Write) override { Put.Fill(Room, Write); }
  TLinePut<TString> Put;
};
