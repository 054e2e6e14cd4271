#pragma once
// Both windows created as start-up creates them, the main one shown and
// active; freed again after each test. They are driven through the backend
// driver, so the tests run on every backend.

#include <gtest/gtest.h>

#include "background/dxfBackGround.h"
#include "tests/support/BackendDriver.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

inline constexpr const char* StatusText = "The Result has been placed to the ClipBoard!";

// Waits as a user waits for the busy cursor to go: until the requests
// made so far have ended (a generous limit, for a loaded machine).
inline void WaitWhileBusy() {
  for (int I = 0; I < 6000 && Application->Requests()->Busy(); ++I) {
    Driver().PumpMessages(5);
  }
  ASSERT_FALSE(Application->Requests()->Busy());
}

// A press and release of the left button in the middle of the control,
// and what it set off.
inline void Click(TControl& Control) {
  Driver().ClickAt(Control, Control.Width() / 2, Control.Height() / 2);
  WaitWhileBusy();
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
    ASSERT_TRUE(Drive().ShowActive(*Form1));
  }
  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
    Form2 = nullptr;
  }

  static IBackendDriver& Drive() { return Driver(); }
};
