/*
 * Keeps the recorded boxes in a function-local static vector; Install sends each error box the
 * hook receives into it.
 */
#include "tests/support/ErrorBoxRecorder.h"

#include "toolkit/Forms.h"

std::vector<ErrorBox>& ErrorBoxRecorder::Boxes() {
  static std::vector<ErrorBox> Recorded;
  return Recorded;
}

void ErrorBoxRecorder::Install() {
  SetErrorBoxHook([](const std::string& Title, const std::string& Text) {
    Boxes().push_back({Title, Text});
  });
}
