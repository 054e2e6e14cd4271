// Text in edit boxes and text areas as the native controls hold it: typed
// text, replacing the first line, and the clipboard.

#include <string>

#include "tests/toolkit/TextContractFixture.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/StdCtrls.h"

using namespace std::string_literals;

namespace {

using TextContractTest = TextContractFixture;

TEST_F(TextContractTest, TypedTextIsTheControlsText) {
  Edit->SetText("");
  Drive().TypeText(*Edit, "a b+c%2F");
  EXPECT_EQ(Edit->Text(), "a b+c%2F");
  Edit->SetText("set");
  EXPECT_EQ(Drive().ReadText(*Edit), "set");
}

TEST_F(TextContractTest, PutOnTheFirstLineReplacesItWhole) {
  const std::string Long =
      "a line of many words that the area wraps over several rows of the screen, "
      "far more than one row can hold at this width, and then some more words";
  struct TRow {
    const char* Name;
    std::string Before;
    std::string Line;
    std::string After;
  };
  const TRow Rows[] = {
      {"as loaded", "Result\r\n", "Source+URL", "Source+URL\r\n"},
      {"wrapped line", Long + "\r\nsecond\r\n", "x", "x\r\nsecond\r\n"},
      {"zero byte ends the line", "Result\r\n", "a\0b"s, "a\r\n"},
      {"CR LF makes lines", "Result\r\n", "a\r\nb", "a\r\nb\r\n"},
      {"later lines untouched", "one\r\ntwo\r\nthree", "1", "1\r\ntwo\r\nthree"},
      {"empty area", "", "abc", "abc"},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Memo->SetText(Row.Before);
    Memo->Lines()->Put(0, Row.Line);
    EXPECT_EQ(Memo->Text(), Row.After);
    EXPECT_EQ(Drive().ReadText(*Memo), Row.After);
  }
}

TEST_F(TextContractTest, ClipboardKeepsEveryCharacter) {
  // Every ASCII byte and UTF-8 sequences of two to four bytes go and come
  // back as they are; a byte of no UTF-8 goes as the character it shows.
  std::string Bytes;
  for (int B = 1; B < 0x80; ++B) {
    Bytes += static_cast<char>(B);
  }
  Bytes += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  Memo->SetText(Bytes);
  Memo->SelectAll();
  Memo->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), Bytes);
  Memo->SetText("caf\xE9 \x80");
  Memo->SelectAll();
  Memo->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "caf\xC3\xA9 \xE2\x82\xAC");
  Clipboard()->SetAsText("Source+URL");
  EXPECT_EQ(Clipboard()->AsText(), "Source+URL");
}

} // namespace
