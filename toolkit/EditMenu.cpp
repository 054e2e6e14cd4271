/*
 * Builds the context menu's entries, separators included, and enables each from the editor's
 * state. A read-only view under HideUnusable keeps only Copy and Select All, with one separator
 * between them.
 */
#include "toolkit/EditMenu.h"

std::vector<TEditMenuItem> EditMenu(const TEditMenuState& State, bool HideUnusable) {
  const bool Writable = !State.ReadOnly;
  const bool Selected = State.HasSelection;
  const std::vector<TEditMenuItem> All = {
      {TEditCommand::Undo, "&Undo", "Ctrl+Z", Writable && State.CanUndo},
      {TEditCommand::Redo, "&Redo", "Ctrl+Y", Writable && State.CanRedo},
      {},
      {TEditCommand::Cut, "Cu&t", "Ctrl+X", Writable && Selected},
      {TEditCommand::Copy, "&Copy", "Ctrl+C", Selected},
      {TEditCommand::Paste, "&Paste", "Ctrl+V", Writable && State.ClipboardHasText},
      {TEditCommand::Delete, "&Delete", "Del", Writable && Selected},
      {},
      {TEditCommand::SelectAll, "Select &All", "Ctrl+A", !State.Empty && !State.AllSelected},
  };
  // Hiding applies only to a read-only view; a writable one always gets the full list.
  if (!HideUnusable || Writable) {
    return All;
  }
  std::vector<TEditMenuItem> Shown;
  for (const TEditMenuItem& Item : All) {
    if (Item.Command == TEditCommand::Copy || Item.Command == TEditCommand::SelectAll) {
      // No separator before the first kept item, so the list never starts with one.
      if (!Shown.empty()) {
        Shown.push_back({});
      }
      Shown.push_back(Item);
    }
  }
  return Shown;
}
