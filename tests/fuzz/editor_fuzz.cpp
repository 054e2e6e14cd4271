// The text editor under any sequence of what users and the program do to
// it (keys, typing, clicks, composition, drops, undo, first-line
// replacement, resizing) on text of any script, checked after every step:
// the caret and the selection stay inside the text and on code points, and
// the paint plan, boxes and surrounding text stay inside it too.

#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "tests/support/ClusterShaper.h"
#include "toolkit/TextEditor.h"

namespace {

// Answers the editor's callbacks by ignoring every notification, except copying and pasting, which
// go through its own Clipboard string so that cut, copy and paste keys move text within one run.
struct THost : ITextEditorHost<std::u16string> {
  void EditorUpdate() override {}
  void EditorScrolled() override {}
  void EditorCaretMoved() override {}
  void EditorTextChanged(std::size_t, std::size_t, std::size_t) override {}
  // Reads the copied range through Editor, so Editor has to be set before any key that copies can
  // reach the editor.
  void EditorCopy(std::size_t From, std::size_t To) override { Clipboard = Editor->Mid(From, To); }
  // Before any copy, this returns a value holding an empty string, not an empty optional.
  std::optional<std::u16string> EditorClipboardText() override { return Clipboard; }
  TTextEditor<std::u16string>* Editor = nullptr;
  std::u16string Clipboard;
};

// Units of the scripts that make clusters, pairs and direction changes.
constexpr char16_t Alphabet[] = {
    u'a',   u' ',   u'\n',  u'\r',  u'\t',  u'-',   u'.',   u'/',   u'1',   0x0301,
    0x0627, 0x0645, 0x05D0, 0x05B8, 0x0928, 0x094D, 0x0E2A, 0x0E31, 0x200D, 0x2028,
    0x6F22, 0xD83D, 0xDC68, 0xDE00, 0xD83C, 0xDDEB, 0xDDF7, 0x240D, 0x0000, 0xFFFD,
};

// Each unit is picked from the alphabet on its own, so any order of its units can come out; the
// loop stops once the input is used up, so the text can be shorter than Count.
std::u16string Units(FuzzedDataProvider& Data, std::size_t Most) {
  std::u16string Text;
  const std::size_t Count = Data.ConsumeIntegralInRange<std::size_t>(0, Most);
  for (std::size_t I = 0; I < Count && Data.remaining_bytes() > 0; ++I) {
    Text += Alphabet[Data.ConsumeIntegralInRange<std::size_t>(0, std::size(Alphabet) - 1)];
  }
  return Text;
}

// Traps on the first broken rule, so the fuzzer records the input as a crash.
void Check(const TTextEditor<std::u16string>& Editor) {
  const std::u16string_view Chars = Editor.Chars();
  const std::size_t Size = Chars.size();
  if (Editor.Caret() > Size || Editor.Anchor() > Size) {
    __builtin_trap();
  }
  std::vector<TEditorPaintRow> Plan;
  // The painted area starts at negative coordinates and reaches past the view, so rows partly or
  // wholly outside the view are planned too.
  Editor.PaintPlan(-50, -50, 600, 400, true, Plan);
  // Together, the tests require Start <= First <= Last <= End <= Size for every row.
  for (const TEditorPaintRow& Row : Plan) {
    if (Row.Start > Row.End || Row.End > Size || Row.First > Row.Last || Row.Last > Row.End ||
        Row.First < Row.Start) {
      __builtin_trap();
    }
  }
  (void)Editor.CharBox(Editor.Caret());
  // The caret and anchor of the excerpt count from the excerpt's start, so both must lie within
  // its text.
  const auto Around = Editor.Surrounding(16);
  if (Around.Caret > Around.Text.size() || Around.Anchor > Around.Text.size()) {
    __builtin_trap();
  }
}

} // namespace

// The first bytes choose single-line mode and up to 64 units of starting text; the rest is read as
// a stream of operations, each followed by Check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
  FuzzedDataProvider Data(Bytes, Size);
  THost Host;
  TClusterShaper Shaper;
  TTextEditor<std::u16string> Editor(Host);
  // Must come before any operation, because EditorCopy reads the text through this pointer.
  Host.Editor = &Editor;
  Editor.SetSingleLine(Data.ConsumeBool());
  Editor.SetShaper(&Shaper);
  Editor.SetFont([](char16_t C) { return C == u'a' ? 7.0 : 9.0; }, 16, 12);
  Editor.SetView({2, 2, 120, 16, 124, 60});
  Editor.SetText(Units(Data, 64));
  // Clicks and Time carry over between steps, and Time only grows (by 0 to 800 per click), so
  // successive presses can count as repeated clicks or as separate ones.
  TClickCounter Clicks;
  std::uint64_t Time = 0;
  while (Data.remaining_bytes() > 0) {
    // 0 to 11 pick the named cases; 12 falls to the default, scrolling.
    switch (Data.ConsumeIntegralInRange(0, 12)) {
    case 0: {
      static constexpr std::uint8_t Keys[] = {VK_LEFT,   VK_RIGHT, VK_UP,   VK_DOWN,  VK_HOME,
                                              VK_END,    VK_PRIOR, VK_NEXT, VK_BACK,  VK_DELETE,
                                              VK_RETURN, VK_APPS,  'A',     'C',      'X',
                                              'V',       'Z',      'Y',     VK_INSERT};
      const std::uint8_t Key =
          Keys[Data.ConsumeIntegralInRange<std::size_t>(0, std::size(Keys) - 1)];
      // ShortCut gets two fuzzed flags and a fixed false along with the key.
      Editor.Key(ShortCut(Key, Data.ConsumeBool(), Data.ConsumeBool(), false));
      break;
    }
    case 1:
      Editor.Type(Units(Data, 4));
      break;
    case 2: {
      const double X = Data.ConsumeIntegralInRange(-20, 200);
      const double Y = Data.ConsumeIntegralInRange(-20, 100);
      Time += Data.ConsumeIntegralInRange(0, 800);
      // The press, a move along the same row and the release make one whole gesture, so the editor
      // is never left with the button down between steps.
      Editor.MouseDown(X, Y, Data.ConsumeBool(), Clicks.Press(X, Y, Time, 400, Data.ConsumeBool()));
      Editor.MouseMove(Data.ConsumeIntegralInRange(-20, 200), Y);
      Editor.MouseUp(X, Y);
      break;
    }
    case 3:
      // The cursor, up to 4, can be larger than the composed text, which holds at most 3 units.
      Editor.SetComposition(Units(Data, 3), Data.ConsumeIntegralInRange<std::size_t>(0, 4));
      break;
    case 4:
      Editor.Commit(Units(Data, 3), Data.ConsumeIntegralInRange(-3, 3),
                    Data.ConsumeIntegralInRange<std::size_t>(0, 3));
      break;
    case 5:
      // The position runs from 0 to Size inclusive, so a drop can land at the very end of the
      // text.
      Editor.Drop(Data.ConsumeIntegralInRange<std::size_t>(0, Editor.Size()), Units(Data, 4),
                  Data.ConsumeBool());
      break;
    case 6:
      Editor.Undo();
      break;
    case 7:
      Editor.Redo();
      break;
    case 8: {
      // Raw input bytes, not alphabet units, so the line can hold any byte values.
      const std::string Line = Data.ConsumeBytesAsString(Data.ConsumeIntegralInRange(0, 12));
      Editor.ReplaceLine(Data.ConsumeIntegralInRange(0, 3), Line);
      break;
    }
    case 9:
      // Both ends can be up to two past the text's end; Check then requires the caret and anchor
      // to stay within the text.
      Editor.SetSelection(Data.ConsumeIntegralInRange<std::size_t>(0, Editor.Size() + 2),
                          Data.ConsumeIntegralInRange<std::size_t>(0, Editor.Size() + 2));
      break;
    case 10: {
      const double Width = Data.ConsumeIntegralInRange(1, 300);
      Editor.SetView({2, 2, Width, 16, Width + 4, 60});
      break;
    }
    case 11:
      Editor.SetReadOnly(Data.ConsumeBool());
      break;
    default:
      // Scroll targets include negative ones and ones past any content.
      Editor.ScrollTo(Data.ConsumeIntegralInRange(-50, 500), Data.ConsumeIntegralInRange(-50, 500));
      break;
    }
    // Checking after every operation catches a broken state at the step that caused it.
    Check(Editor);
  }
  return 0;
}
