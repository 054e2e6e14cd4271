/*
 * Decides a control's accessible role, name, key and live flag from its class and its properties
 * alone, so every backend reports the same answers. AccessibleRole tests the classes in a fixed
 * order and otherwise falls back on AccessiblePressable, which excludes the same edits and labels.
 */
#include "toolkit/Accessibility.h"

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/ShortCuts.h"
#include "toolkit/StdCtrls.h"

TAccessibleRole AccessibleRole(const TControl& Control) {
  // Class tests run before the click-handler test, so a form, edit, bevel or label never becomes a
  // Button even with OnClick set.
  if (dynamic_cast<const TCustomForm*>(&Control) != nullptr) {
    return TAccessibleRole::Window;
  }
  if (dynamic_cast<const TCustomEdit*>(&Control) != nullptr) {
    return TAccessibleRole::EditableText;
  }
  if (dynamic_cast<const TBevel*>(&Control) != nullptr) {
    return TAccessibleRole::Separator;
  }
  if (dynamic_cast<const TLabel*>(&Control) != nullptr) {
    switch (Control.LiveSetting()) {
    case lsPolite:
      return TAccessibleRole::StatusLine;
    case lsAssertive:
      return TAccessibleRole::Alert;
    // lsOff leaves the switch and falls through to StaticText below.
    case lsOff:
      break;
    }
    return TAccessibleRole::StaticText;
  }
  return AccessiblePressable(Control) ? TAccessibleRole::Button : TAccessibleRole::Pane;
}

std::string AccessibleNameOf(const TControl& Control) {
  // An empty AccessibleName counts as unset, so the caption is used instead.
  return Control.AccessibleName().empty() ? Control.Caption() : Control.AccessibleName();
}

std::string AccessibleKey(const TControl& Control) {
  return ShortCutToText(Control.ShortCut());
}

bool AccessiblePressable(const TControl& Control) {
  // Anything other than an edit or a label is pressable only while its OnClick slot holds a
  // handler.
  return dynamic_cast<const TCustomEdit*>(&Control) == nullptr &&
         dynamic_cast<const TLabel*>(&Control) == nullptr && static_cast<bool>(Control.OnClick);
}

bool AccessibleLive(const TControl& Control) {
  return Control.LiveSetting() != lsOff;
}
