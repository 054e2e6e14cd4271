// A start-up that fails on a damaged layout: this test program is linked
// with a damaged About window layout in place of the real one.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "tests/support/BackendDriver.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(StartupFailureTest, IsReportedThenTheCreatedWindowAndTheModulesGoAndTheCodeIsOne) {
  struct Box {
    std::string Title;
    std::string Text;
    bool MainCreated;
    bool AboutEmpty;
  };
  std::vector<Box> Boxes;
  bool MainGoneBeforeToolkit = false;
  SetErrorBoxHook([&](const std::string& Title, const std::string& Text) {
    Boxes.push_back({Title, Text, Form1 != nullptr, Form2 == nullptr});
    if (Form1 != nullptr) {
      Driver().WhenDestroyed(*Form1, [&] { MainGoneBeforeToolkit = Application != nullptr; });
    }
  });

  EXPECT_EQ(RunProgram(), 1);
  SetErrorBoxHook(nullptr);

  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Title, "app_startup_failure_tests");
  EXPECT_THAT(Boxes[0].Text, AllOf(HasSubstr("Unit2"), HasSubstr("Colour")));
  EXPECT_TRUE(Boxes[0].MainCreated);
  EXPECT_TRUE(Boxes[0].AboutEmpty);
  EXPECT_TRUE(MainGoneBeforeToolkit);
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Form2, nullptr);
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(Driver().WindowCount(), 0);
}

} // namespace
