// The application: QApplication, its event loop, the error box and the
// program icon.

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>

#include "toolkit/Forms.h"
#include "toolkit/IcoImages.h"
#include "toolkit/SysUtils.h"
#include "toolkit/qt/QtAccessible.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtDisplay.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtFonts.h"
#include "toolkit/qt/QtShortCuts.h"

namespace {

class TQtApplication : public IApplicationImpl {
public:
  TQtApplication(TApplication& Owner, const std::string& ProgramName) : FOwner(Owner) {
    if (QCoreApplication::instance() == nullptr) {
      StartQtFontConfig();
      // Qt would abort the process here; a failure that the program can
      // report and shut down after instead.
      const TDisplayChoice Display = ChooseDisplay();
      if (Display.Platform.empty()) {
        FinishQtFontLookUp();
        throw Exception(Display.Problem);
      }
      // The program reads no command line: Qt gets the program's name and
      // the platform that opens.
      static std::string Name, Option = "-platform", Platform;
      static int Argc = 3;
      static char* Argv[4] = {nullptr, nullptr, nullptr, nullptr};
      Name = ProgramName;
      Platform = Display.Platform;
      Argv[0] = Name.data();
      Argv[1] = Option.data();
      Argv[2] = Platform.data();
      FApp = std::make_unique<QApplication>(Argc, Argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtAccessibility();
    FShortCuts = CreateQtShortCutFilter();
    // Ended by the session or the terminal: as if the main window closed.
    FEndSignals = InstallQtEndSignals([&Owner] {
      if (Owner.MainForm() != nullptr) {
        Owner.MainForm()->Close();
      } else {
        Owner.Terminate();
      }
    });
    // Windows' fonts that this system may lack, by similar sans-serifs.
    InstallQtFontStandIns();
  }
  ~TQtApplication() override { FinishQtFontLookUp(); }

  void Run() override {
    if (!FOwner.Terminated()) {
      QApplication::exec();
    }
  }
  // exit() rather than quit(): quit() would ask every window to close,
  // which a form answers by ending the program again.
  void Terminate() override { QCoreApplication::exit(0); }
  void ProcessMessages() override { QCoreApplication::processEvents(); }

  void Post(std::function<void()> Step) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Step), Qt::QueuedConnection);
  }
  void SetBusy(bool On) override {
    if (On) {
      QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  }

  void ShowErrorBox(const std::string& Title, const std::string& Text) override {
    QMessageBox Box(QMessageBox::Critical, ToQString(Title), ToQString(Text), QMessageBox::Ok);
    Box.exec();
  }

  void SetIcon(std::span<const std::uint8_t> IcoFile) override {
    // Bitmaps are read here: Qt's ICO reader is a plugin, loaded and set up
    // for milliseconds of start-up.
    if (const std::vector<TIcoImage> Images = ReadIcoImages(IcoFile); !Images.empty()) {
      QIcon Icon;
      for (const TIcoImage& Image : Images) {
        const QImage Pixels(reinterpret_cast<const uchar*>(Image.Argb.data()), Image.Width,
                            Image.Height, Image.Width * 4, QImage::Format_ARGB32);
        Icon.addPixmap(QPixmap::fromImage(Pixels));
      }
      QApplication::setWindowIcon(Icon);
      return;
    }
    QByteArray Bytes(reinterpret_cast<const char*>(IcoFile.data()),
                     static_cast<qsizetype>(IcoFile.size()));
    QBuffer Buffer(&Bytes);
    QImageReader Reader(&Buffer, "ico");
    QIcon Icon;
    // Every size the file holds, so each place picks its own.
    for (int I = 0; I < std::max(1, Reader.imageCount()); ++I) {
      if (I > 0 && !Reader.jumpToNextImage()) {
        break;
      }
      const QImage Image = Reader.read();
      if (!Image.isNull()) {
        Icon.addPixmap(QPixmap::fromImage(Image));
      }
    }
    QApplication::setWindowIcon(Icon);
  }

private:
  TApplication& FOwner;
  std::unique_ptr<QApplication> FApp;
  // Freed before the application it filters.
  std::unique_ptr<QObject> FShortCuts;
  std::unique_ptr<QObject> FEndSignals;
};

} // namespace

std::unique_ptr<IApplicationImpl> CreateQtApplication(TApplication& Owner,
                                                      const std::string& ProgramName) {
  return std::make_unique<TQtApplication>(Owner, ProgramName);
}
