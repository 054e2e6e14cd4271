// What assistive technology sees of the controls, through Qt's
// accessibility interfaces: roles, names, the press action and its key,
// and the text of labels.
#include <string>
#include <utility>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "tests/support/Accessible.h"
#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// Builds one active form holding an edit box, a text area, two panels, a label and a bevel, and
// checks what Qt's accessibility interfaces report for each control. SetUp gives one panel a
// caption, an Alt+E shortcut, and mouse and click handlers that append to Log, so a test can read
// back the order in which a press fired them. The other panel gets only a caption. Each test asks
// the shared Accessible helper for a control's interface and compares role, name, accelerator and
// actions, sometimes changing a setting and reading again.
class QtAccessibleTest : public QtFormFixture {
protected:
  void SetUp() override {
    QtFormFixture::SetUp();
    Form = &NewForm();
    Edit = &Add<TEdit>(*Form, 5, 5, 200, 21);
    Memo = &Add<TMemo>(*Form, 5, 30, 200, 60);
    Button = &Add<TPanel>(*Form, 5, 127, 86, 21);
    Button->SetCaption("Encode");
    Button->SetShortCut(scAlt | 'E');
    // The three handlers append in the order they run, so Log reads back the sequence a press
    // produced.
    Button->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log += "down "; };
    Button->OnClick = [this](TObject*) { Log += "click "; };
    Button->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Log += "up "; };
    Box = &Add<TPanel>(*Form, 95, 127, 86, 21);
    Box->SetCaption("Box");
    Label = &Add<TLabel>(*Form, 5, 110, 0, 0);
    Bevel = &Add<TBevel>(*Form, 5, 150, 200, 10);
    ShowActive(*Form);
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TMemo* Memo = nullptr;
  TPanel* Button = nullptr;
  TPanel* Box = nullptr;
  TLabel* Label = nullptr;
  TBevel* Bevel = nullptr;
  std::string Log;
};

TEST_F(QtAccessibleTest, APanelWithAClickHandlerIsAButtonThatPressesLikeTheMouse) {
  QAccessibleInterface* Iface = Accessible(*Button);
  ASSERT_NE(Iface, nullptr);
  EXPECT_EQ(Iface->role(), QAccessible::Button);
  EXPECT_EQ(Iface->text(QAccessible::Name), "Encode");
  EXPECT_EQ(Iface->text(QAccessible::Accelerator), "Alt+E");
  QAccessibleActionInterface* Actions = Iface->actionInterface();
  ASSERT_NE(Actions, nullptr);
  const QString Press = QAccessibleActionInterface::pressAction();
  EXPECT_EQ(Actions->actionNames(), QStringList{Press});
  EXPECT_EQ(Actions->keyBindingsForAction(Press), QStringList{"Alt+E"});

  // A press through accessibility must run mouse-down, click and mouse-up in that order, as a
  // mouse press would, without taking the focus from the edit box.
  Actions->doAction(Press);
  EXPECT_EQ(Log, "down click up ");
  EXPECT_TRUE(Edit->Focused());

  // A name of its own goes before the caption.
  Button->SetAccessibleName("Encode the source");
  EXPECT_EQ(Iface->text(QAccessible::Name), "Encode the source");
}

TEST_F(QtAccessibleTest, APanelWithoutAClickHandlerIsAPaneWithoutActions) {
  QAccessibleInterface* Iface = Accessible(*Box);
  ASSERT_NE(Iface, nullptr);
  // Without OnClick the same panel type reports a pane with no press action, and with no shortcut
  // its accelerator is empty.
  EXPECT_EQ(Iface->role(), QAccessible::Pane);
  EXPECT_EQ(Iface->text(QAccessible::Name), "Box");
  EXPECT_FALSE(
      Iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(Iface->text(QAccessible::Accelerator), "");
}

TEST_F(QtAccessibleTest, TextBoxesTakeTheirNamesFromTheControl) {
  Edit->SetAccessibleName("Source");
  Memo->SetAccessibleName("Result");
  for (auto [Control, Name] : {std::pair<TCustomEdit*, QString>{Edit, "Source"},
                               std::pair<TCustomEdit*, QString>{Memo, "Result"}}) {
    SCOPED_TRACE(Name.toStdString());
    QAccessibleInterface* Iface = Accessible(*Control);
    ASSERT_NE(Iface, nullptr);
    EXPECT_EQ(Iface->role(), QAccessible::EditableText);
    EXPECT_EQ(Iface->text(QAccessible::Name), Name);
    ASSERT_NE(Iface->textInterface(), nullptr);
  }
  // A rename after the interface has been read is picked up by the next read.
  Memo->SetAccessibleName("Terms of use");
  EXPECT_EQ(Accessible(*Memo)->text(QAccessible::Name), "Terms of use");
}

TEST_F(QtAccessibleTest, LabelsReadAsTheirCaptionAndBevelsAsSeparators) {
  Label->SetCaption("Version 1.00");
  EXPECT_EQ(Accessible(*Label)->role(), QAccessible::StaticText);
  EXPECT_EQ(Accessible(*Label)->text(QAccessible::Name), "Version 1.00");
  EXPECT_EQ(Accessible(*Bevel)->role(), QAccessible::Separator);

  // The live setting changes the label's role: polite reads as a status bar and assertive as an
  // alert, while the caption stays its name.
  Label->SetLiveSetting(lsPolite);
  EXPECT_EQ(Accessible(*Label)->role(), QAccessible::StatusBar);
  Label->SetCaption("The Result has been placed to the ClipBoard!");
  EXPECT_EQ(Accessible(*Label)->text(QAccessible::Name),
            "The Result has been placed to the ClipBoard!");
  Label->SetLiveSetting(lsAssertive);
  EXPECT_EQ(Accessible(*Label)->role(), QAccessible::AlertMessage);
}

} // namespace
