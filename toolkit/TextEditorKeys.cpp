/*
 * Turns a key with its modifiers into an editor action by scanning two constant tables, moves
 * first and then commands. A move matches on key and Ctrl alone, and Shift then becomes Extend. A
 * command must also match Shift exactly and never extends. Any Alt combination, and any key in
 * neither table, gives the default: None, with Extend false.
 */
#include "toolkit/TextEditorKeys.h"

#include <iterator>

namespace {

struct TBinding {
  std::uint8_t Key;
  bool Shift;
  bool Ctrl;
  TEditorAction Action;
};

// Moves come with and without Shift; Shift extends the selection.
constexpr TBinding Moves[] = {
    {VK_LEFT, false, false, TEditorAction::CharLeft},
    {VK_RIGHT, false, false, TEditorAction::CharRight},
    {VK_LEFT, false, true, TEditorAction::WordLeft},
    {VK_RIGHT, false, true, TEditorAction::WordRight},
    {VK_HOME, false, false, TEditorAction::RowStart},
    {VK_END, false, false, TEditorAction::RowEnd},
    {VK_HOME, false, true, TEditorAction::TextStart},
    {VK_END, false, true, TEditorAction::TextEnd},
    {VK_UP, false, false, TEditorAction::RowUp},
    {VK_DOWN, false, false, TEditorAction::RowDown},
    {VK_PRIOR, false, false, TEditorAction::PageUp},
    {VK_NEXT, false, false, TEditorAction::PageDown},
};

// Shift takes part in the match here, so some actions need several rows: Copy is both Ctrl+C and
// Ctrl+Insert, and Redo is both Ctrl+Y and Ctrl+Shift+Z.
constexpr TBinding Commands[] = {
    {VK_BACK, false, false, TEditorAction::Backspace},
    {VK_BACK, true, false, TEditorAction::Backspace},
    {VK_BACK, false, true, TEditorAction::DeleteWordLeft},
    {VK_DELETE, false, false, TEditorAction::Delete},
    {VK_DELETE, false, true, TEditorAction::DeleteWordRight},
    {VK_DELETE, true, false, TEditorAction::Cut},
    {VK_INSERT, false, true, TEditorAction::Copy},
    {VK_INSERT, true, false, TEditorAction::Paste},
    {VK_RETURN, false, false, TEditorAction::NewLine},
    {VK_RETURN, true, false, TEditorAction::NewLine},
    {'A', false, true, TEditorAction::SelectAll},
    {'C', false, true, TEditorAction::Copy},
    {'X', false, true, TEditorAction::Cut},
    {'V', false, true, TEditorAction::Paste},
    {'Z', false, true, TEditorAction::Undo},
    {'Y', false, true, TEditorAction::Redo},
    {'Z', true, true, TEditorAction::Redo},
    {VK_APPS, false, false, TEditorAction::ContextMenu},
    {VK_F10, true, false, TEditorAction::ContextMenu},
};

} // namespace

TEditorKey EditorKey(TShortCut Key) {
  if (Key & scAlt) {
    return {};
  }
  // The low byte holds the key code that the tables store.
  const auto Code = static_cast<std::uint8_t>(Key & 0xFF);
  const bool Shift = (Key & scShift) != 0;
  const bool Ctrl = (Key & scCtrl) != 0;
  for (const TBinding& B : Moves) {
    // Shift is ignored for the match, so Ctrl+Shift+Right gives WordRight with Extend true.
    if (B.Key == Code && B.Ctrl == Ctrl) {
      return {B.Action, Shift};
    }
  }
  for (const TBinding& B : Commands) {
    // Ctrl+Shift+C matches no row and falls through to None.
    if (B.Key == Code && B.Ctrl == Ctrl && B.Shift == Shift) {
      return {B.Action, false};
    }
  }
  return {};
}
