#pragma once
// The one table of keys an edit box or a text area acts on, whatever the
// backend: a key with its modifiers (a TShortCut) gives an editor action,
// and whether it moves the caret with the selection's other end held.

#include <cstdint>

#include "toolkit/ShortCuts.h"

enum class TEditorAction : std::uint8_t {
  None,
  CharLeft,
  CharRight,
  WordLeft,
  WordRight,
  RowStart,
  RowEnd,
  TextStart,
  TextEnd,
  RowUp,
  RowDown,
  PageUp,
  PageDown,
  Backspace,
  Delete,
  DeleteWordLeft,
  DeleteWordRight,
  NewLine,
  SelectAll,
  Undo,
  Redo,
  Copy,
  Cut,
  Paste,
  ContextMenu,
};

struct TEditorKey {
  TEditorAction Action = TEditorAction::None;
  // The selection's other end stays where it is.
  bool Extend = false;
};

TEditorKey EditorKey(TShortCut Key);
