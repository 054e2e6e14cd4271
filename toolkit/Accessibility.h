#pragma once
// What assistive technology is told about a control, decided once for
// every backend: its role, its name, the key that presses it and whether
// a change of its caption is announced. Each backend maps the role onto
// its platform's (AT-SPI through Qt, MSAA on Windows).

#include <string>

class TControl;

enum class TAccessibleRole {
  Pane,         // a panel that does nothing when clicked
  Separator,    // a bevel: a line or a frame
  Button,       // a control with a click handler: pressed by its action
  StaticText,   // a label
  StatusLine,   // a label whose changes are announced when the user is idle
  Alert,        // a label whose changes are announced at once
  EditableText, // an edit box or a text area (read-only or not)
  Window        // a form
};

TAccessibleRole AccessibleRole(const TControl& Control);
// The control's AccessibleName, or its caption when that is empty.
std::string AccessibleNameOf(const TControl& Control);
// The key that presses it as menus write it ("Alt+E"), or empty.
std::string AccessibleKey(const TControl& Control);
// Whether the press action applies: a button's, which runs its click.
bool AccessiblePressable(const TControl& Control);
// Whether a change of the caption is announced.
bool AccessibleLive(const TControl& Control);
// The name of the press action, as Windows and AT-SPI spell it.
inline constexpr const char* AccessiblePressName = "Press";
