#pragma once
// The context menu of an edit box or a text area: which commands it offers,
// in which order, and which of them can act now. Each backend shows it in
// its platform's own menu and runs the chosen command through the editor.

#include <cstdint>
#include <string_view>
#include <vector>

enum class TEditCommand : std::uint8_t {
  None,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  SelectAll,
};

struct TEditMenuItem {
  // None is a separator.
  TEditCommand Command = TEditCommand::None;
  // With '&' before the access key, and the key that does the same.
  std::string_view Caption;
  std::string_view ShortCut;
  bool Enabled = false;
};

struct TEditMenuState {
  bool ReadOnly = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool HasSelection = false;
  bool AllSelected = false;
  bool Empty = true;
  bool ClipboardHasText = false;
};

// The items in order. A read-only view offers only Copy and Select All
// where HideUnusable is set (as Qt's text widgets do); otherwise every item
// is there and those that cannot act are disabled (as Windows' EDIT does).
std::vector<TEditMenuItem> EditMenu(const TEditMenuState& State, bool HideUnusable);
