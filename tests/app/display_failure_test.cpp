// The program started where no display opens, X11 or Wayland: one line on
// stderr that names the cause and the exit code of a start-up failure,
// never Qt's abort.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A display number that no X server on this machine listens on: above the
// range that tests/support/with-xvfb draws from for the tests that run
// beside this one.
QString FreeDisplay() {
  for (int Number = 40099;; ++Number) {
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(Number)) &&
        !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(Number))) {
      return QStringLiteral(":%1").arg(Number);
    }
  }
}

struct Start {
  const char* Name;
  // Variables set for the run; an empty value removes the variable.
  std::vector<std::pair<QString, QString>> Environment;
  QString Line;
};

TEST(DisplayFailureTest, SaysSoInOneLineAndEndsWithOne) {
  const QString Display = FreeDisplay();
  // A runtime folder where no compositor listens.
  const QTemporaryDir Runtime;
  ASSERT_TRUE(Runtime.isValid());
  const QString Gone = Runtime.path() + "/wayland-velloran";
  const Start Starts[] = {
      {"no X server on the display",
       {{"DISPLAY", Display}, {"QT_QPA_PLATFORM", "xcb"}},
       "velloran: cannot open display \"" + Display + "\""},
      {"no display at all",
       {{"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_SESSION_TYPE", ""},
        {"QT_QPA_PLATFORM", ""}},
       "velloran: cannot open display: DISPLAY is not set"},
      {"unknown platform",
       {{"QT_QPA_PLATFORM", "nosuch"}},
       "velloran: cannot open display: no platform plugin \"nosuch\""},
      {"a Wayland session whose compositor is gone",
       {{"DISPLAY", ""},
        {"WAYLAND_DISPLAY", "wayland-velloran"},
        {"XDG_RUNTIME_DIR", Runtime.path()},
        {"XDG_SESSION_TYPE", "wayland"},
        {"QT_QPA_PLATFORM", ""}},
       "velloran: cannot open Wayland display \"wayland-velloran\": no compositor at " + Gone},
      {"Wayland asked for, compositor gone, X there too",
       {{"DISPLAY", Display}, {"WAYLAND_DISPLAY", Gone}, {"QT_QPA_PLATFORM", "wayland"}},
       "velloran: cannot open Wayland display \"" + Gone + "\": no compositor at " + Gone},
      {"Wayland without its runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", ""}, {"QT_QPA_PLATFORM", "wayland"}},
       "velloran: cannot open Wayland display \"wayland-1\": XDG_RUNTIME_DIR is not set"},
      {"a Wayland platform this Qt lacks",
       {{"QT_QPA_PLATFORM", "wayland-nosuch"}},
       "velloran: cannot open display: no platform plugin \"wayland-nosuch\" (install the "
       "package qt6-wayland)"},
  };
  for (const Start& S : Starts) {
    SCOPED_TRACE(S.Name);
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [Name, Value] : S.Environment) {
      if (Value.isEmpty()) {
        Environment.remove(Name);
      } else {
        Environment.insert(Name, Value);
      }
    }
    QProcess Program;
    Program.setProcessEnvironment(Environment);
    Program.start(QStringLiteral(VELLORAN_PROGRAM), {});
    ASSERT_TRUE(Program.waitForFinished(60000));
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(Program.readAllStandardError()), S.Line + "\n");
    EXPECT_EQ(Program.readAllStandardOutput(), QByteArray());
  }
}

} // namespace
