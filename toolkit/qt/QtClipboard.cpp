// The system clipboard, plain text only.

#include <QClipboard>
#include <QGuiApplication>

#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

class TQtClipboard : public IClipboardImpl {
public:
  std::string GetText() const override { return FromQString(QGuiApplication::clipboard()->text()); }
  void SetText(const std::string& Text) override {
    QGuiApplication::clipboard()->setText(ToQString(Text));
  }
};

} // namespace

IClipboardImpl& QtClipboard() {
  static TQtClipboard Instance;
  return Instance;
}
