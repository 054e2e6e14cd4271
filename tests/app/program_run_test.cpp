// Whole runs of the program in process: start-up, the event loop with a
// user's actions, and each way the run ends.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "background/dxfBackGround.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccess.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// Calls Act once the main window is on the screen.
void WhenRunning(std::function<void()> Act) {
  QTimer::singleShot(0, [Act] {
    if (Form1 != nullptr && Form1->Visible()) {
      Act();
    } else {
      WhenRunning(Act);
    }
  });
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
  std::vector<std::string> Destroyed;
  WhenRunning([&] {
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Application->Title(), "app_tests");
    ASSERT_NE(BkCount, nullptr);
    EXPECT_EQ(BkCount->Forms(), (std::vector<TForm*>{Form1}));
    const QList<QSize> Sizes = QApplication::windowIcon().availableSizes();
    EXPECT_TRUE(Sizes.contains(QSize(16, 16)) && Sizes.contains(QSize(32, 32)));
    ASSERT_NE(Form2, nullptr);
    EXPECT_FALSE(QtWidget(*Form2)->isVisible());

    const std::pair<TCustomForm*, const char*> Windows[] = {{Form1, "main"}, {Form2, "about"}};
    for (const auto& Window : Windows) {
      const char* Name = Window.second;
      QObject::connect(QtWidget(*Window.first), &QObject::destroyed, [&Destroyed, Name] {
        // Windows go while the toolkit and the background's form list are
        // still up.
        const bool ModulesUp = Application != nullptr && BkCount != nullptr;
        Destroyed.push_back(std::string(Name) + (ModulesUp ? "" : " late"));
      });
    }

    // The About window is shown when the run ends.
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*Form1)));
    QTest::mouseClick(QtWidget(*Form1->Panel5), Qt::LeftButton);
    EXPECT_TRUE(QtWidget(*Form2)->isVisible());
    GetParam().End();
  });

  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(Destroyed, (std::vector<std::string>{"about", "main"}));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Form2, nullptr);
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(BkCount, nullptr);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramRunTest,
    ::testing::Values(Ending{"UserClosesTheMainWindow", [] { QtWidget(*Form1)->close(); }},
                      // A session manager ends an X session by asking the
                      // application to quit.
                      Ending{"SessionEnds",
                             [] {
                               QEvent Quit(QEvent::Quit);
                               QCoreApplication::sendEvent(qApp, &Quit);
                             }}),
    [](const ::testing::TestParamInfo<Ending>& Info) { return std::string(Info.param.Name); });

} // namespace
