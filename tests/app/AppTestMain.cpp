// Runs the program's own start-up inside the tests: the toolkit is not
// brought up here, only Qt's application, which the toolkit then uses, so
// that a test can act from inside the running event loop.
#include <cstdlib>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication Qt(argc, argv);
  return RUN_ALL_TESTS();
}
