// Brings the toolkit up with error boxes answered by the recorder and runs
// the tests.
#include "tests/support/ToolkitTests.h"

#include <gtest/gtest.h>

#include "tests/support/ErrorBoxRecorder.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

int RunToolkitTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  FormsInitialization("velloran_tests");
  RegisterToolkitClasses();
  ErrorBoxRecorder::Install();
  const int Result = RUN_ALL_TESTS();
  FormsFinalization();
  return Result;
}
