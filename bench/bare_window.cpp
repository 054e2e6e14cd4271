// The yardstick for start-up: a bare Qt 6 window of the main window's size,
// shown the way the program shows its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QWidget Window;
  Window.setWindowTitle("Bare");
  Window.setGeometry(188, 216, 457, 154);
  Window.show();
  return App.exec();
}
