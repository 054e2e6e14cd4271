// Velloran: percent-encodes and decodes a line of text.
#include "app/Program.h"

int main() {
  return RunProgram();
}
