#pragma once
// Answers the application's error boxes in tests: records each one instead
// of showing it, so no test ever waits on a modal box.

#include <string>
#include <vector>

struct ErrorBox {
  std::string Title;
  std::string Text;
};

class ErrorBoxRecorder {
public:
  static void Install();
  static std::vector<ErrorBox>& Boxes();
  static void Clear() { Boxes().clear(); }
};
