// What assistive technology is told about each kind of control, the same on
// every backend.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/Accessibility.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/ShortCuts.h"
#include "toolkit/StdCtrls.h"

namespace {

// Each case pairs one control with the role, name, shortcut text and press action it should
// expose.
struct TCase {
  const char* What;
  TControl* Control;
  TAccessibleRole Role;
  std::string Name;
  std::string Key;
  bool Pressable;
};

TEST(AccessibilityData, RolesNamesKeysAndActionsFollowTheControl) {
  // Every control below is owned by Form, so all of them are freed when the unique_ptr goes out of
  // scope.
  auto Form = std::make_unique<TForm>(nullptr);
  Form->SetCaption("Window");
  // A panel with a click handler reads as a button and its shortcut shows as "Alt+E". The next
  // panel, which has no handler, reads as a pane.
  auto* Button = new TPanel(Form.get());
  Button->SetCaption("Encode");
  Button->SetShortCut(scAlt | 'E');
  Button->OnClick = [](TObject*) {};
  auto* Pane = new TPanel(Form.get());
  Pane->SetCaption("Frame");
  auto* Named = new TPanel(Form.get());
  Named->SetCaption("Caption");
  // An accessible name, when set, is reported instead of the caption.
  Named->SetAccessibleName("Name");
  Named->OnClick = [](TObject*) {};
  auto* Text = new TLabel(Form.get());
  Text->SetCaption("Label");
  // A label with a click handler is still text: the handler is the
  // mouse's convenience, not an action of its own.
  Text->OnClick = [](TObject*) {};
  auto* Status = new TLabel(Form.get());
  Status->SetCaption("Done");
  Status->SetLiveSetting(lsPolite);
  auto* Alert = new TLabel(Form.get());
  // An assertive label reads as an alert, and with no caption its name is empty.
  Alert->SetLiveSetting(lsAssertive);
  auto* Edit = new TEdit(Form.get());
  Edit->SetAccessibleName("Source");
  // An edit box stays editable text, not pressable, even with a click handler.
  Edit->OnClick = [](TObject*) {};
  auto* Memo = new TMemo(Form.get());
  Memo->SetAccessibleName("Result");
  auto* Bevel = new TBevel(Form.get());

  const TCase Cases[] = {
      {"form", Form.get(), TAccessibleRole::Window, "Window", "", false},
      {"button", Button, TAccessibleRole::Button, "Encode", "Alt+E", true},
      {"pane", Pane, TAccessibleRole::Pane, "Frame", "", false},
      {"named", Named, TAccessibleRole::Button, "Name", "", true},
      {"label", Text, TAccessibleRole::StaticText, "Label", "", false},
      {"status", Status, TAccessibleRole::StatusLine, "Done", "", false},
      {"alert", Alert, TAccessibleRole::Alert, "", "", false},
      {"edit", Edit, TAccessibleRole::EditableText, "Source", "", false},
      {"memo", Memo, TAccessibleRole::EditableText, "Result", "", false},
      {"bevel", Bevel, TAccessibleRole::Separator, "", "", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(AccessibleRole(*Case.Control), Case.Role);
    EXPECT_EQ(AccessibleNameOf(*Case.Control), Case.Name);
    EXPECT_EQ(AccessibleKey(*Case.Control), Case.Key);
    EXPECT_EQ(AccessiblePressable(*Case.Control), Case.Pressable);
    // Only the two labels given a live setting report themselves as live.
    EXPECT_EQ(AccessibleLive(*Case.Control), Case.Control == Status || Case.Control == Alert);
  }
}

} // namespace
