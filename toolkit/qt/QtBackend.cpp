// The Qt backend: the factory the neutral classes create their
// implementations through, and the desktop's system colours.

#include <QApplication>
#include <QPalette>

#include "toolkit/Backend.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtForm.h"

namespace {

// Windows' classic scheme, for when no application (and so no palette)
// exists yet.
TColor ClassicSystemColor(int Index) {
  switch (Index) {
  case 5: // window
    return RGB(255, 255, 255);
  case 13: // highlight
    return RGB(10, 36, 106);
  case 14: // highlight text
    return RGB(255, 255, 255);
  case 15: // button face
  case 22: // 3-D light
    return RGB(212, 208, 200);
  case 16: // button shadow
    return RGB(128, 128, 128);
  case 20: // button highlight
    return RGB(255, 255, 255);
  case 21: // 3-D dark shadow
    return RGB(64, 64, 64);
  default: // window text and the rest
    return RGB(0, 0, 0);
  }
}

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
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      return ClassicSystemColor(Index);
    }
    const QPalette Palette = QApplication::palette();
    QPalette::ColorRole Role;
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
      return ClassicSystemColor(Index);
    }
    const QColor Color = Palette.color(QPalette::Active, Role);
    return RGB(Color.red(), Color.green(), Color.blue());
  }
};

} // namespace

IBackend& Backend() {
  static TQtBackend Instance;
  return Instance;
}
