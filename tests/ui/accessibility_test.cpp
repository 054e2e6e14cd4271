// The windows as a screen reader sees them through Qt's accessibility
// interfaces: buttons with their names, press actions and keys, named text
// areas, a status line that reads the message, readable About texts.
#include <vector>

#include <QAccessibleActionInterface>
#include <QTest>

#include "tests/support/Accessible.h"
#include "tests/ui/WindowsFixture.h"

namespace {

using AccessibilityTest = WindowsTest;

// Each row pairs a panel with the name and Alt key a reader must hear. SCOPED_TRACE tags any
// failure with the row's name, so the four passes can be told apart.
TEST_F(AccessibilityTest, TheFourPanelsAreButtonsWithTheirCaptionsActionsAndKeys) {
  struct Row {
    TPanel* Panel;
    QString Name;
    QString Key;
  };
  const Row Rows[] = {{Form1->Panel1, "Encode", "Alt+E"},
                      {Form1->Panel2, "Decode", "Alt+D"},
                      {Form1->Panel3, "License", "Alt+L"},
                      {Form1->Panel5, "About", "Alt+A"}};
  // The standard press action name is fetched once. It must be the only action listed, and the
  // action for which the panel's Alt key is given as binding.
  const QString Press = QAccessibleActionInterface::pressAction();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name.toStdString());
    QAccessibleInterface* Iface = Accessible(*R.Panel);
    // ASSERT rather than EXPECT, since every following line dereferences Iface.
    ASSERT_NE(Iface, nullptr);
    EXPECT_EQ(Iface->role(), QAccessible::Button);
    EXPECT_EQ(Iface->text(QAccessible::Name), R.Name);
    EXPECT_EQ(Iface->text(QAccessible::Accelerator), R.Key);
    EXPECT_EQ(Iface->actionInterface()->actionNames(), QStringList{Press});
    EXPECT_EQ(Iface->actionInterface()->keyBindingsForAction(Press), QStringList{R.Key});
    // Captions stay as they are drawn: no mnemonic mark in them.
    EXPECT_EQ(QString::fromStdString(R.Panel->Caption()), R.Name);
    // The panels are reached by their Alt keys and not by Tab, so the interface must not report
    // them focusable.
    EXPECT_FALSE(Iface->state().focusable);
  }
}

TEST_F(AccessibilityTest, ThePressActionEncodesAndTheStatusLineReadsTheMessage) {
  QAccessibleInterface* Status = Accessible(*Form1->Label1);
  ASSERT_NE(Status, nullptr);
  EXPECT_EQ(Status->role(), QAccessible::StatusBar);
  // Before any request the status label shows nothing, so its accessible name is empty.
  EXPECT_EQ(Status->text(QAccessible::Name), "");

  // The click handler is wrapped so the bevel can be sampled at the moment the action runs. It is
  // put back before waiting, so later code sees the real handler.
  const TNotifyEvent Action = Form1->Panel1->OnClick;
  std::vector<TBevelCut> Seen;
  Form1->Panel1->OnClick = [&](TObject* Sender) {
    Seen.push_back(Form1->Panel1->BevelOuter());
    Action(Sender);
  };
  Accessible(*Form1->Panel1)
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  Form1->Panel1->OnClick = Action;
  WaitWhileBusy();

  // A single lowered entry means the press ran the click exactly once, with the pressed look on;
  // after it the bevel is raised again.
  EXPECT_EQ(Seen, std::vector<TBevelCut>{bvLowered});
  EXPECT_EQ(Form1->Panel1->BevelOuter(), bvRaised);
  // The loaded source "Source URL" encodes its space as a plus. The whole result area, with its CR
  // LF ending, goes to the clipboard.
  EXPECT_EQ(Clipboard()->AsText(), "Source+URL\r\n");
  EXPECT_TRUE(Form1->abfEdit1->Focused());
  EXPECT_EQ(Status->text(QAccessible::Name), StatusText);

  // Running the timer's handler by hand clears the message, and the accessible name follows it
  // back to empty.
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_EQ(Status->text(QAccessible::Name), "");
}

TEST_F(AccessibilityTest, TheTextAreasAreNamedAndReadable) {
  struct Row {
    TCustomEdit* Control;
    QString Name;
  };
  const Row Rows[] = {
      {Form1->abfEdit1, "Source"}, {Form1->Memo1, "Result"}, {Form1->Memo2, "Terms of use"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name.toStdString());
    QAccessibleInterface* Iface = Accessible(*R.Control);
    ASSERT_NE(Iface, nullptr);
    EXPECT_EQ(Iface->role(), QAccessible::EditableText);
    EXPECT_EQ(Iface->text(QAccessible::Name), R.Name);
    ASSERT_NE(Iface->textInterface(), nullptr);
    // Six characters are enough to show that each text interface returns content.
    EXPECT_FALSE(Iface->textInterface()->text(0, 6).isEmpty());
  }
  EXPECT_EQ(Accessible(*Form1->abfEdit1)->textInterface()->text(0, 10), "Source URL");
}

TEST_F(AccessibilityTest, TheAboutWindowsTextsAreReadable) {
  Click(*Form1->Panel5);
  // The About window is shown on the click but exposed later, so its labels are read only once it
  // is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*Form2)));
  QAccessibleInterface* Version = Accessible(*Form2->Label1);
  ASSERT_NE(Version, nullptr);
  EXPECT_EQ(Version->role(), QAccessible::StaticText);
  EXPECT_EQ(Version->text(QAccessible::Name), "Version 1.00  (December, 2005.)");
  EXPECT_EQ(Accessible(*Form2->Label2)->text(QAccessible::Name),
            QString::fromStdString(Form2->Label2->Caption()));
  // Without this check, an empty caption would pass the name comparison above.
  EXPECT_FALSE(Form2->Label2->Caption().empty());

  QAccessibleInterface* Title = Accessible(*Form2->Memo3);
  ASSERT_NE(Title->textInterface(), nullptr);
  // The title area is checked exactly on its first eight characters; the other two areas need only
  // be non-empty.
  EXPECT_EQ(Title->textInterface()->text(0, 8), "Velloran");
  for (TMemo* Memo : {Form2->Memo2, Form2->Memo4}) {
    QAccessibleInterface* Iface = Accessible(*Memo);
    ASSERT_NE(Iface->textInterface(), nullptr);
    EXPECT_GT(Iface->textInterface()->characterCount(), 0);
  }
}

} // namespace
