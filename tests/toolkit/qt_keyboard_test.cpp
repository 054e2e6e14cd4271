// Window-level keys with real key events: a control's shortcut presses it
// from whichever control has the focus, and Escape closes a form that
// closes on it.
#include <string>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// SetUp gives the panel an Alt+E shortcut and handlers that log down, click and up, and puts text
// in both text controls so a test can see whether a key typed anything.
class QtKeyboardTest : public QtFormFixture {
protected:
  void SetUp() override {
    QtFormFixture::SetUp();
    Form = &NewForm();
    Edit = &Add<TEdit>(*Form, 5, 5, 200, 21);
    Memo = &Add<TMemo>(*Form, 5, 30, 200, 60);
    Panel = &Add<TPanel>(*Form, 5, 127, 86, 21);
    Panel->SetShortCut(scAlt | 'E');
    Panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log += "down "; };
    Panel->OnClick = [this](TObject*) { Log += "click "; };
    Panel->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Log += "up "; };
    Edit->SetText("text");
    Memo->SetText("area");
    ShowActive(*Form);
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TMemo* Memo = nullptr;
  TPanel* Panel = nullptr;
  std::string Log;
};

TEST_F(QtKeyboardTest, AShortCutPressesThePanelFromAnyControlAndTypesNothing) {
  for (TCustomEdit* Focus : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
    SCOPED_TRACE(Focus == Edit ? "edit box" : "text area");
    Focus->SetFocus();
    Log.clear();
    // Alt+E sent to the focused control must press the panel in mouse order, leave the focus where
    // it was and add no character to either control.
    QTest::keyClick(QtWidget(*Focus), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(Log, "down click up ");
    EXPECT_TRUE(Focus->Focused());
    EXPECT_EQ(Edit->Text(), "text");
    EXPECT_EQ(Memo->Text(), "area");
  }
}

TEST_F(QtKeyboardTest, OtherKeysAndHiddenPanelsReachTheFocusedControl) {
  Edit->SetFocus();
  Edit->SelectAll();
  QTest::keyClick(QtWidget(*Edit), Qt::Key_E);
  EXPECT_EQ(Edit->Text(), "e");
  // Ctrl+Alt+E and Shift+Alt+E do not match a shortcut of Alt alone, so neither presses the panel.
  QTest::keyClick(QtWidget(*Edit), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(QtWidget(*Edit), Qt::Key_E, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(Log, "");

  // Once the panel is hidden, its shortcut no longer fires either.
  Panel->Hide();
  Edit->SetText("");
  QTest::keyClick(QtWidget(*Edit), Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(Log, "");
}

TEST_F(QtKeyboardTest, EscapeClosesAFormThatClosesOnIt) {
  Edit->SetFocus();
  // Without SetCloseOnEscape, Escape leaves the form shown.
  QTest::keyClick(QtWidget(*Edit), Qt::Key_Escape);
  EXPECT_TRUE(Form->Visible());

  Form->SetCloseOnEscape(true);
  for (TCustomEdit* Focus : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
    SCOPED_TRACE(Focus == Edit ? "edit box" : "text area");
    // The form is shown again on each pass because the previous pass closed it.
    ShowActive(*Form);
    Focus->SetFocus();
    QTest::keyClick(QtWidget(*Focus), Qt::Key_Escape);
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(QtWidget(*Form)->isVisible());
  }
  // Escape never pressed the panel.
  EXPECT_EQ(Log, "");
}

} // namespace
