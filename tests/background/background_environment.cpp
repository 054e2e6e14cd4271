// The background module's start-up and shutdown around all tests, as the
// program entry does around its windows.
#include <gtest/gtest.h>

#include "background/dxfBackGround.h"

namespace {

class BackgroundModule : public ::testing::Environment {
public:
  void SetUp() override {
    dxfBackGroundInitialization();
    RegisterBackgroundClasses();
  }
  void TearDown() override { dxfBackGroundFinalization(); }
};

[[maybe_unused]] const auto* const Module =
    ::testing::AddGlobalTestEnvironment(new BackgroundModule);

} // namespace
