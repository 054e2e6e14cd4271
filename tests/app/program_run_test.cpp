// Whole runs of the program in process: start-up, the event loop with a
// user's actions, and each way the run ends.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <algorithm>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#endif

#include "app/Program.h"
#include "background/dxfBackGround.h"
#include "tests/support/BackendDriver.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// Calls Act from the event loop once the main window is on the screen.
void WhenRunning(std::function<void()> Act) {
  Driver().Post([Act] {
    if (Form1 != nullptr && Form1->Visible()) {
      Act();
    } else {
      WhenRunning(Act);
    }
  });
}

bool Has(const std::vector<int>& Sizes, int Size) {
  return std::find(Sizes.begin(), Sizes.end(), Size) != Sizes.end();
}

struct Ending {
  const char* Name;
  std::function<void()> End;
};

void PrintTo(const Ending& E, std::ostream* Out) {
  *Out << E.Name;
}

class ProgramRunTest : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramRunTest, EndsWithZeroAndTakesEverythingDown) {
  IBackendDriver& Drive = Driver();
  // No error box may wait for an answer here.
  SetErrorBoxHook([](const std::string& Title, const std::string& Text) {
    ADD_FAILURE() << Title << ": " << Text;
  });
  std::vector<std::string> Destroyed;
  WhenRunning([&] {
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Application->Title(), "app_tests");
    ASSERT_NE(BkCount, nullptr);
    EXPECT_EQ(BkCount->Forms(), (std::vector<TForm*>{Form1}));
    const std::vector<int> Sizes = Drive.IconSizes(*Form1);
    EXPECT_TRUE(Has(Sizes, 16) && Has(Sizes, 32));
    ASSERT_NE(Form2, nullptr);
    EXPECT_FALSE(Drive.IsShown(*Form2));

    const std::pair<TCustomForm*, const char*> Windows[] = {{Form1, "main"}, {Form2, "about"}};
    for (const auto& Window : Windows) {
      const char* Name = Window.second;
      Drive.WhenDestroyed(*Window.first, [&Destroyed, Name] {
        // Windows go while the toolkit and the background's form list are
        // still up.
        const bool ModulesUp = Application != nullptr && BkCount != nullptr;
        Destroyed.push_back(std::string(Name) + (ModulesUp ? "" : " late"));
      });
    }

    // The About window is shown when the run ends.
    ASSERT_TRUE(Drive.WaitUntilActive(*Form1));
    Drive.ClickAt(*Form1->Panel5, Form1->Panel5->Width() / 2, Form1->Panel5->Height() / 2);
    EXPECT_TRUE(Drive.IsShown(*Form2));
    GetParam().End();
  });

  EXPECT_EQ(RunProgram(), 0);
  SetErrorBoxHook(nullptr);
  EXPECT_EQ(Destroyed, (std::vector<std::string>{"about", "main"}));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Form2, nullptr);
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(BkCount, nullptr);
  EXPECT_EQ(Drive.WindowCount(), 0);
}

const Ending Endings[] = {
    {"UserClosesTheMainWindow", [] { Driver().CloseBox(*Form1); }},
    {"SessionEnds", [] { Driver().EndSession(); }},
#ifndef _WIN32
    // The session manager or systemd, a closed terminal, Ctrl+C: the same
    // shutdown as closing the main window.
    {"Sigterm", [] { std::raise(SIGTERM); }},
    {"Sighup", [] { std::raise(SIGHUP); }},
    {"Sigint", [] { std::raise(SIGINT); }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Endings, ProgramRunTest, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<Ending>& Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
