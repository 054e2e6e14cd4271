// The backend driver for Qt: real window-level input through QTest on the
// offscreen platform, pixels from the window's backing store.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "tests/support/BackendDriver.h"
#include "toolkit/qt/QtAccess.h"
#include "toolkit/qt/QtTextView.h"

namespace {

// Maps the toolkit's mouse buttons to Qt's; any button other than right or middle, mbLeft
// included, becomes the left button.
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

// A key code of ShortCuts.h as Qt's.
Qt::Key ToQtKey(std::uint8_t Key) {
  // Letters and digits need no table, since Qt's key codes for A to Z and 0 to 9 equal their
  // uppercase ASCII codes, so the byte is cast as it stands.
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) {
    return Qt::Key(Key);
  }
  // The twelve function keys form one run on both sides, so the offset carries over: VK_F1 + 3
  // becomes Qt::Key_F1 + 3, which is F4.
  if (Key >= VK_F1 && Key < VK_F1 + 12) {
    return Qt::Key(Qt::Key_F1 + (Key - VK_F1));
  }
  switch (Key) {
  case VK_ESCAPE:
    return Qt::Key_Escape;
  case VK_RETURN:
    return Qt::Key_Return;
  case VK_TAB:
    return Qt::Key_Tab;
  case VK_BACK:
    return Qt::Key_Backspace;
  case VK_SPACE:
    return Qt::Key_Space;
  case VK_LEFT:
    return Qt::Key_Left;
  case VK_RIGHT:
    return Qt::Key_Right;
  case VK_UP:
    return Qt::Key_Up;
  case VK_DOWN:
    return Qt::Key_Down;
  case VK_HOME:
    return Qt::Key_Home;
  case VK_END:
    return Qt::Key_End;
  case VK_DELETE:
    return Qt::Key_Delete;
  // Any code not mapped above becomes Key_unknown rather than failing.
  default:
    return Qt::Key_unknown;
  }
}

// Every call reaches the Qt object behind a toolkit object through QtWidget or QtTimer; mouse
// input goes to the top-level QWindow in window coordinates, where a real pointer would arrive.
class TQtDriver : public IBackendDriver {
public:
  bool WaitUntilActive(TCustomForm& Form) override {
    // Runs Qt's events until the form's widget is the active window, and returns false if QTest's
    // timeout runs out first.
    return QTest::qWaitForWindowActive(QtWidget(Form));
  }
  bool IsActive(TCustomForm& Form) override {
    return QApplication::activeWindow() == QtWidget(Form);
  }
  void Activate(TCustomForm& Form) override { QtWidget(Form)->activateWindow(); }
  bool IsShown(TControl& Control) override { return QtWidget(Control)->isVisible(); }
  std::uintptr_t WindowId(TCustomForm& Form) override {
    // The platform's id, new for every native window the widget gets.
    return std::uintptr_t(QtWidget(Form)->winId());
  }
  void ResizeInside(TCustomForm& Form, int Width, int Height) override {
    QtWidget(Form)->resize(Width, Height);
  }
  void CloseBox(TCustomForm& Form) override { QtWidget(Form)->close(); }
  // Only square icon sizes count, each by its width: a 32x32 entry gives 32, and a 16x32 one is
  // skipped.
  std::vector<int> IconSizes(TCustomForm& Form) override {
    std::vector<int> Sizes;
    for (const QSize Size : QtWidget(Form)->windowIcon().availableSizes()) {
      if (Size.width() == Size.height()) {
        Sizes.push_back(Size.width());
      }
    }
    return Sizes;
  }
  void WhenDestroyed(TControl& Control, std::function<void()> Done) override {
    // The callback runs when the QObject is destroyed; Done is captured by value, so it outlives
    // the caller's copy.
    QObject::connect(QtWidget(Control), &QObject::destroyed, [Done] { Done(); });
  }
  // Counts all of the application's top-level widgets, hidden ones included.
  int WindowCount() override { return int(QApplication::topLevelWidgets().size()); }

  void PressAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    // The press goes to the window, not to the widget, so Qt routes it as real input to whatever
    // child lies under the point; X and Y are first mapped from the control into that window.
    QTest::mousePress(WindowOf(Control), ToQtButton(Button), {}, InWindow(Control, X, Y));
  }
  void ReleaseAt(TControl& Control, int X, int Y, TMouseButton Button) override {
    QTest::mouseRelease(WindowOf(Control), ToQtButton(Button), {}, InWindow(Control, X, Y));
  }
  void DoubleClickAt(TControl& Control, int X, int Y) override {
    QTest::mouseDClick(WindowOf(Control), Qt::LeftButton, {}, InWindow(Control, X, Y));
  }

  // Focus is set first so that the key events land in the widget as typed input.
  void TypeText(TWinControl& Control, const std::string& Text) override {
    QWidget* Widget = QtWidget(Control);
    Widget->setFocus(Qt::OtherFocusReason);
    const QString Chars = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
    for (qsizetype I = 0; I < Chars.size(); ++I) {
      // A key carries its character; one outside the Basic Multilingual
      // Plane comes as a surrogate pair in one key.
      const qsizetype Units = Chars[I].isHighSurrogate() && I + 1 < Chars.size() ? 2 : 1;
      const QString Typed = Chars.mid(I, Units);
      I += Units - 1;
      // ASCII goes through keyClick with the char, which lets QTest choose the key code; any other
      // character is sent as bare text with Key_unknown, so the widget sees only its text.
      if (Units == 1 && Typed[0].unicode() < 0x80) {
        QTest::keyClick(Widget, Typed[0].toLatin1());
        continue;
      }
      // sendEvent delivers press and release synchronously, so the widget handles each character
      // before the next one is sent.
      QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Typed);
      QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, Typed);
      QApplication::sendEvent(Widget, &Press);
      QApplication::sendEvent(Widget, &Release);
    }
  }
  void PressKey(TWinControl& Control, TShortCut Key) override {
    Qt::KeyboardModifiers Modifiers;
    // The shortcut's modifier bits become Qt modifiers, and its low byte holds the key code.
    if (Key & scShift) {
      Modifiers |= Qt::ShiftModifier;
    }
    if (Key & scCtrl) {
      Modifiers |= Qt::ControlModifier;
    }
    if (Key & scAlt) {
      Modifiers |= Qt::AltModifier;
    }
    QTest::keyClick(QtWidget(Control), ToQtKey(std::uint8_t(Key & 0xFF)), Modifiers);
  }
  TPoint CharPoint(TWinControl& Control, int Pos) override {
    auto* View = dynamic_cast<TTextView*>(QtWidget(Control));
    const QRect Box = View->CharacterBox(Pos);
    // The character box is in viewport coordinates; its left edge at the box's vertical middle is
    // mapped into the view widget's own coordinates, the space that PressAt takes.
    const QPoint At = View->viewport()->mapTo(View, QPoint(Box.left(), Box.center().y()));
    return {At.x(), At.y()};
  }
  std::pair<int, int> SelectionOf(TWinControl& Control) override {
    auto* View = dynamic_cast<TTextView*>(QtWidget(Control));
    return {int(View->Editor().SelStart()), int(View->Editor().SelEnd())};
  }
  std::string ReadText(TWinControl& Control) override {
    QWidget* Widget = QtWidget(Control);
    QString Shown;
    if (auto* View = dynamic_cast<TTextView*>(Widget)) {
      Shown = View->Text();
      // Line breaks are reported as CR LF; a widget that is not a TTextView reads as empty text.
      Shown.replace("\n", "\r\n");
    }
    return Shown.toStdString();
  }
  int RowsOfLine(TWinControl& Control, int Line) override {
    auto* View = dynamic_cast<TTextView*>(QtWidget(Control));
    // A widget that is not a TTextView reports zero rows.
    return View != nullptr ? int(View->RowsOfLine(Line)) : 0;
  }
  std::string ReadClipboard() override { return QApplication::clipboard()->text().toStdString(); }

  TNativeTimer NativeTimer(TTimer& Timer) override {
    const QTimer* Native = QtTimer(Timer);
    // QTimer reports a remaining time of -1 for a timer that is not running.
    return {Native->isActive(), unsigned(Native->interval()), Native->remainingTime()};
  }
  // Invoking the timeout signal runs the timer's connected slots now, as a real tick would,
  // without waiting for the interval.
  void Tick(TTimer& Timer) override { QMetaObject::invokeMethod(QtTimer(Timer), "timeout"); }

  // A zero-delay single shot runs Act on the event loop's next pass, in qApp's thread.
  void Post(std::function<void()> Act) override { QTimer::singleShot(0, qApp, Act); }
  // A session manager ends an X session by asking the application to quit.
  void EndSession() override {
    QEvent Quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &Quit);
  }

  TBitmap GrabPixels(TCustomForm& Form) override {
    // Pending events are handled first, so that the backing store holds the latest paint.
    PumpMessages(0);
    QWidget* Client = QtClientWidget(Form);
    QWidget* Window = Client->window();
    // The client widget's offset inside its window is the origin of the grabbed rectangle.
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
        // Alpha is forced to opaque, so pixels compare on RGB alone.
        Bitmap.SetPixel(X, Y, Shown.pixel(X, Y) | 0xFF000000u);
      }
    }
    return Bitmap;
  }

  // Runs at least one pass even when Ms is 0; each pass handles posted events, then processes for
  // up to 5 ms. With Ms = 100, passes repeat until 100 ms have elapsed.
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
    // The QWindow of the widget's top-level window, which is where QTest's mouse functions deliver
    // input.
    return QtWidget(Control)->window()->windowHandle();
  }
  static QPoint InWindow(TControl& Control, int X, int Y) {
    QWidget* Widget = QtWidget(Control);
    return Widget->mapTo(Widget->window(), QPoint(X, Y));
  }
};

} // namespace

// One driver per process, built on first use; test code reaches the backend only through this
// instance.
IBackendDriver& Driver() {
  static TQtDriver Instance;
  return Instance;
}
