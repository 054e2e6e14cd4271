#pragma once
// Both windows created as start-up creates them, the main one shown and
// active; freed again after each test.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "background/dxfBackGround.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccess.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

inline constexpr const char* StatusText = "The Result has been placed to the ClipBoard!";

// Where a click on a control lands: a text area takes it on its viewport.
inline QWidget* ClickTarget(TControl& Control) {
  QWidget* Widget = QtWidget(Control);
  if (auto* Area = qobject_cast<QAbstractScrollArea*>(Widget)) {
    return Area->viewport();
  }
  return Widget;
}

// A press and release of the left button in the middle of the control.
inline void Click(TControl& Control) {
  QTest::mouseClick(ClickTarget(Control), Qt::LeftButton);
}

class WindowsTest : public ::testing::Test {
protected:
  // The background module starts before any window and stops after them.
  static void SetUpTestSuite() {
    dxfBackGroundInitialization();
    RegisterBackgroundClasses();
  }
  static void TearDownTestSuite() { dxfBackGroundFinalization(); }

  void SetUp() override {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*Form1)));
  }
  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
    Form2 = nullptr;
  }
};
