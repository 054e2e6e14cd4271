// Qt's tests run headless: the offscreen platform unless told otherwise.
#include <cstdlib>

#include "tests/support/ToolkitTests.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunToolkitTests(argc, argv);
}
