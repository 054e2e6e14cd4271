// The undo history that every backend's text view keeps.
#include <string>

#include <gtest/gtest.h>

#include "toolkit/EditHistory.h"

namespace {

// A text edited the way a view edits it: every change goes to the history.
struct TEditedText {
  std::u16string Text;
  TEditHistory<std::u16string> History;

  void Put(std::size_t From, std::size_t To, const std::u16string& Chars, bool Typing) {
    History.Record(From, Text.substr(From, To - From), Chars, Typing);
    Text.replace(From, To - From, Chars);
  }
  void Undo() {
    History.Undo([this](std::size_t From, std::size_t To, const std::u16string& Chars) {
      Text.replace(From, To - From, Chars);
    });
  }
  void Redo() {
    History.Redo([this](std::size_t From, std::size_t To, const std::u16string& Chars) {
      Text.replace(From, To - From, Chars);
    });
  }
};

TEST(EditHistoryTest, TypingInARowIsOneStepUntilTheRunEnds) {
  TEditedText E;
  E.Put(0, 0, u"a", true);
  E.Put(1, 1, u"b", true);
  E.Put(2, 2, u"c", true);
  E.History.EndTyping();
  E.Put(3, 3, u"d", true);
  E.Put(0, 0, u"x", true);  // typed elsewhere: a step of its own
  E.Put(1, 3, u"Z", false); // a replacement
  EXPECT_EQ(E.Text, u"xZcd");

  E.Undo();
  EXPECT_EQ(E.Text, u"xabcd");
  E.Undo();
  EXPECT_EQ(E.Text, u"abcd");
  E.Undo();
  EXPECT_EQ(E.Text, u"abc");
  E.Undo();
  EXPECT_EQ(E.Text, u"");
  EXPECT_FALSE(E.History.CanUndo());
  E.Undo(); // nothing left: no change
  EXPECT_EQ(E.Text, u"");

  E.Redo();
  E.Redo();
  EXPECT_EQ(E.Text, u"abcd");
  // Typing after an undo or redo does not join the step it brought back,
  // and a new edit drops what could be redone.
  E.Put(4, 4, u"e", true);
  E.Redo();
  EXPECT_EQ(E.Text, u"abcde");
  E.Undo();
  EXPECT_EQ(E.Text, u"abcd");

  E.History.Clear();
  EXPECT_FALSE(E.History.CanUndo());
}

} // namespace
