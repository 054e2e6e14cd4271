// The application object on Qt: the program icon and the event loop that
// runs until the main form closes.

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QTimer>

#include "tests/toolkit/QtFormFixture.h"

namespace {

TEST(QtApplicationTest, IconComesFromIcoData) {
  QImage Image(32, 32, QImage::Format_ARGB32);
  Image.fill(Qt::red);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&Buffer, "ico").write(Image));
  Application->SetIcon(std::span(reinterpret_cast<const std::uint8_t*>(Bytes.data()),
                                 static_cast<std::size_t>(Bytes.size())));
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(QtApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  if (Application->MainForm() == nullptr) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetBounds(10, 10, 465, 181);
  }
  TCustomForm& Main = *Application->MainForm();
  bool ShownWhileRunning = false;
  QTimer::singleShot(0, [&] {
    ShownWhileRunning = QtWidget(Main)->isVisible();
    QtWidget(Main)->close();
  });
  Application->Run();
  EXPECT_TRUE(ShownWhileRunning);
  EXPECT_TRUE(Application->Terminated());
  Main.Hide();
}

} // namespace
