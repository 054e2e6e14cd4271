#pragma once
// The context menu of the Win32 edit boxes and text areas, as Windows' EDIT
// shows it: every item of the neutral edit menu, greyed where it cannot act.

#include <functional>
#include <vector>

#include "toolkit/EditMenu.h"
#include "toolkit/win32/Windows.h"

// A popup menu of Items; an item's id is its command's value. The caller
// destroys it.
HMENU CreateEditMenu(const std::vector<TEditMenuItem>& Items);

// Shows Items at Screen (a point of the screen) for Owner and waits for the
// user's choice; None when the menu is closed without one.
TEditCommand ChooseFromEditMenu(HWND Owner, const std::vector<TEditMenuItem>& Items, POINT Screen);

// Takes the place of tracking the menu, for tests: it gets the menu as it
// would be shown and where, and answers the choice. An empty one restores
// tracking.
using TEditMenuChooser = std::function<TEditCommand(HMENU Menu, POINT Screen)>;
void SetEditMenuChooser(TEditMenuChooser Chooser);
