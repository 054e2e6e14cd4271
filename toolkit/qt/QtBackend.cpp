// The Qt backend: the factory the neutral classes create their
// implementations through, and the desktop's system colours.

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QFileInfo>
#include <QPalette>

#include "toolkit/Backend.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtForm.h"

namespace {

// Each Create method hands its owner to a Qt implementation; forms are built directly as TQtForm,
// the rest through the QtFactories functions.
class TQtBackend : public IBackend {
public:
  std::unique_ptr<IApplicationImpl> CreateApplication(TApplication& Owner,
                                                      const std::string& ProgramName) override {
    return CreateQtApplication(Owner, ProgramName);
  }
  std::unique_ptr<IFormImpl> CreateForm(TCustomForm& Owner) override {
    return std::make_unique<TQtForm>(Owner);
  }
  std::unique_ptr<IControlImpl> CreatePanel(TPanel& Owner) override { return CreateQtPanel(Owner); }
  std::unique_ptr<IControlImpl> CreateLabel(TLabel& Owner) override { return CreateQtLabel(Owner); }
  std::unique_ptr<IControlImpl> CreateBevel(TBevel& Owner) override { return CreateQtBevel(Owner); }
  std::unique_ptr<IEditImpl> CreateEdit(TCustomEdit& Owner) override { return CreateQtEdit(Owner); }
  std::unique_ptr<IMemoImpl> CreateMemo(TCustomMemo& Owner) override { return CreateQtMemo(Owner); }
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Owner) override { return CreateQtTimer(Owner); }
  IClipboardImpl& Clipboard() override { return QtClipboard(); }

  TColor SystemColor(int Index) const override {
    // Before a QApplication exists, or when the instance is only a QCoreApplication, there is no
    // widget palette, so the classic colours answer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      return ClassicSystemColor(Index);
    }
    const QPalette Palette = QApplication::palette();
    QPalette::ColorRole Role;
    // Windows system colour indices map to palette roles of the active group; for example 13, the
    // low byte of clHighlight, reads Highlight. Index 8, window text, reads Text here, while
    // ClassicSystemColor gives it black through its default case.
    switch (Index) {
    case 5:
      Role = QPalette::Base;
      break;
    case 8:
      Role = QPalette::Text;
      break;
    case 13:
      Role = QPalette::Highlight;
      break;
    case 14:
      Role = QPalette::HighlightedText;
      break;
    case 15:
      Role = QPalette::Button;
      break;
    case 16:
      Role = QPalette::Dark;
      break;
    case 20:
      Role = QPalette::Light;
      break;
    case 21:
      Role = QPalette::Shadow;
      break;
    case 22:
      Role = QPalette::Midlight;
      break;
    default:
      // Any other index uses the classic table, which answers black for those it does not list.
      return ClassicSystemColor(Index);
    }
    const QColor Color = Palette.color(QPalette::Active, Role);
    // QColor channels run 0..255 and fit RGB's bytes; alpha is dropped.
    return RGB(Color.red(), Color.green(), Color.blue());
  }

  std::string ProgramFileName() const override {
    // The link that Linux keeps to the running file; Qt knows it elsewhere
    // once its application exists.
    std::error_code Error;
    // The error code form reports failure instead of throwing; only the file name is returned,
    // without its directory.
    const std::filesystem::path File = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error) {
      return File.filename().string();
    }
    if (QCoreApplication::instance() != nullptr) {
      return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    }
    // With neither source available, the name is empty.
    return {};
  }
};

} // namespace

// One backend per process, built on the first call; it has no fields, so every caller shares the
// same stateless object.
IBackend& Backend() {
  static TQtBackend Instance;
  return Instance;
}
