// Shared characters: a copy taken for another thread keeps the text as it
// was, whatever the editor does to its own afterwards.

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "toolkit/SharedChars.h"
#include "toolkit/TextCodec.h"

namespace {

struct TQuietHost : ITextEditorHost<TSharedChars> {
  void EditorUpdate() override {}
  void EditorScrolled() override {}
  void EditorCaretMoved() override {}
  void EditorTextChanged(std::size_t, std::size_t, std::size_t) override {}
  void EditorCopy(std::size_t, std::size_t) override {}
  std::optional<TSharedChars> EditorClipboardText() override { return std::u16string(u"pasted"); }
};

TEST(SharedCharsTest, ACopyKeepsTheTextThroughEveryKindOfEdit) {
  TQuietHost Host;
  TTextEditor<TSharedChars> Editor{Host};
  Editor.SetSingleLine(false);
  Editor.SetFont([](char16_t) { return 10.0; }, 16, 12);
  Editor.SetView({2, 2, 400, 16, 404, 100});
  Editor.SetText(std::u16string(u"first line\nsecond"));

  const TSharedChars Taken = Editor.Text();
  // Read on another thread while the editor changes its own.
  std::string Read;
  std::thread Reader([&Read, Taken] { Read = CharsToText(Taken.View()); });
  Editor.SetSelection(0, 5);
  Editor.Type(std::u16string(u"1st"));
  Editor.Type(std::u16string(u"!"));
  Editor.ReplaceLine(1, "2nd");
  Editor.SelectAll();
  Editor.Execute(TEditCommand::Paste);
  Editor.Undo();
  Reader.join();

  EXPECT_EQ(Read, "first line\nsecond");
  EXPECT_EQ(Taken.View(), u"first line\nsecond");
  EXPECT_EQ(Editor.Text().View(), u"1st! line\n2nd");
  // A copy taken now is the editor's text too, and stays so.
  const TSharedChars Again = Editor.Text();
  Editor.SetSelection(0, 0);
  Editor.Type(std::u16string(u">"));
  EXPECT_EQ(Again.View(), u"1st! line\n2nd");
  EXPECT_EQ(Editor.Text().View(), u">1st! line\n2nd");
}

} // namespace
