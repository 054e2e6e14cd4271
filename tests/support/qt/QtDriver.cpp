// The backend driver for Qt: real window-level input through QTest on the
// offscreen platform, pixels from the window's backing store.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "tests/support/BackendDriver.h"
#include "toolkit/qt/QtAccess.h"
#include "toolkit/qt/QtTextView.h"

namespace {

Qt::MouseButton ToQtButton(TMouseButton Button) {
  switch (Button) {
  case mbRight:
    return Qt::RightButton;
  case mbMiddle:
    return Qt::MiddleButton;
  default:
    return Qt::LeftButton;
  }
}

class TQtDriver : public IBackendDriver {
public:
  bool ShowActive(TCustomForm& Form) override {
    Form.Show();
    return QTest::qWaitForWindowActive(QtWidget(Form));
  }

  void PressAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    QTest::mousePress(WindowOf(Control), ToQtButton(Button), {}, InWindow(Control, X, Y));
  }
  void ReleaseAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    QTest::mouseRelease(WindowOf(Control), ToQtButton(Button), {}, InWindow(Control, X, Y));
  }
  void DoubleClickAt(TControl& Control, int X, int Y) override {
    QTest::mouseDClick(WindowOf(Control), Qt::LeftButton, {}, InWindow(Control, X, Y));
  }

  void TypeText(TWinControl& Control, const std::string& Text) override {
    QWidget* Widget = QtWidget(Control);
    Widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Widget, QString::fromLatin1(Text.data(), qsizetype(Text.size())));
  }
  std::string ReadText(TWinControl& Control) override {
    QWidget* Widget = QtWidget(Control);
    QString Shown;
    if (auto* View = dynamic_cast<TTextView*>(Widget)) {
      Shown = View->Text();
      Shown.replace("\n", "\r\n");
    }
    return Shown.toStdString();
  }

  TBitmap GrabPixels(TCustomForm& Form) override {
    PumpMessages(0);
    QWidget* Client = QtClientWidget(Form);
    QWidget* Window = Client->window();
    const QPoint At = Client->mapTo(Window, QPoint(0, 0));
    // What the window shows: its backing store, not a fresh paint.
    const QImage Shown =
        Window->screen()
            ->grabWindow(Window->winId(), At.x(), At.y(), Client->width(), Client->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    TBitmap Bitmap;
    Bitmap.SetSize(Shown.width(), Shown.height());
    for (int Y = 0; Y < Shown.height(); ++Y) {
      for (int X = 0; X < Shown.width(); ++X) {
        Bitmap.SetPixel(X, Y, Shown.pixel(X, Y) | 0xFF000000u);
      }
    }
    return Bitmap;
  }

  void PumpMessages(unsigned Ms) override {
    QElapsedTimer Clock;
    Clock.start();
    do {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (Clock.elapsed() < qint64(Ms));
  }

private:
  static QWindow* WindowOf(TControl& Control) {
    return QtWidget(Control)->window()->windowHandle();
  }
  static QPoint InWindow(TControl& Control, int X, int Y) {
    QWidget* Widget = QtWidget(Control);
    return Widget->mapTo(Widget->window(), QPoint(X, Y));
  }
};

} // namespace

IBackendDriver& Driver() {
  static TQtDriver Instance;
  return Instance;
}
