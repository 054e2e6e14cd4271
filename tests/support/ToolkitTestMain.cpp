// Brings the toolkit up on Qt's offscreen platform, with error boxes
// answered by the recorder, and runs the tests.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/ErrorBoxRecorder.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  FormsInitialization("velloran_tests");
  RegisterToolkitClasses();
  ErrorBoxRecorder::Install();
  const int Result = RUN_ALL_TESTS();
  FormsFinalization();
  return Result;
}
