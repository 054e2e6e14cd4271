#pragma once
// Cuts a layout's text into tokens: identifiers, integers, strings, binary
// data and symbols, with the line each stands on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TTokenKind { tkEnd, tkIdent, tkInteger, tkString, tkBinary, tkSymbol };

struct TToken {
  TTokenKind Kind = tkEnd;
  int Line = 1;
  std::string Text; // identifier, string bytes or symbol
  long long Integer = 0;
  std::vector<std::uint8_t> Bytes;
};

// A fault in the text itself; the reader adds where it was reading.
struct TScanError {
  int Line;
  std::string Message;
};

class TScanner {
public:
  explicit TScanner(std::string_view Text) : FText(Text) {
    if (FText.starts_with("\xEF\xBB\xBF"))
      FPos = 3;
  }

  TToken Next();

private:
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek(std::size_t Ahead = 0) const {
    return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
  }
  void SkipBlanks();
  long long ReadNumber(long long Limit);
  void ReadInteger(TToken& Token);
  void ReadString(TToken& Token);
  void ReadBinary(TToken& Token);
  char32_t ReadUtf8();
  [[noreturn]] void Fail(const std::string& Message) const { throw TScanError{FLine, Message}; }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  int FLastLine = 1;
};
