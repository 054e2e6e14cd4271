#include "toolkit/win32/Win32EditMenu.h"

#include <string>

#include "toolkit/win32/Win32Text.h"

namespace {

TEditMenuChooser& Chooser() {
  static TEditMenuChooser Instance;
  return Instance;
}

} // namespace

HMENU CreateEditMenu(const std::vector<TEditMenuItem>& Items) {
  HMENU Menu = CreatePopupMenu();
  for (const TEditMenuItem& Item : Items) {
    if (Item.Command == TEditCommand::None) {
      AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // EDIT's own menu names no keys beside its items.
    const std::wstring Caption = ToWide(Item.Caption);
    AppendMenuW(Menu, MF_STRING | (Item.Enabled ? MF_ENABLED : MF_GRAYED), UINT_PTR(Item.Command),
                Caption.c_str());
  }
  return Menu;
}

TEditCommand ChooseFromEditMenu(HWND Owner, const std::vector<TEditMenuItem>& Items, POINT Screen) {
  HMENU Menu = CreateEditMenu(Items);
  TEditCommand Chosen = TEditCommand::None;
  if (Chooser()) {
    Chosen = Chooser()(Menu, Screen);
  } else {
    // The command comes back rather than as WM_COMMAND, so it runs after
    // the menu has closed and given the focus back.
    const BOOL Id = TrackPopupMenu(
        Menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        Screen.x, Screen.y, 0, Owner, nullptr);
    Chosen = TEditCommand(Id);
  }
  DestroyMenu(Menu);
  return Chosen;
}

void SetEditMenuChooser(TEditMenuChooser Chooser) {
  ::Chooser() = std::move(Chooser);
}
