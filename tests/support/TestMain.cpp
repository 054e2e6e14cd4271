/*
 * Runs the toolkit tests with no setup of a backend's own first.
 */
#include "tests/support/ToolkitTests.h"

int main(int argc, char** argv) {
  return RunToolkitTests(argc, argv);
}
