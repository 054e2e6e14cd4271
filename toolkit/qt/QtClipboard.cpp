// The system clipboard, plain text only.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

const QString PlainText = QStringLiteral("text/plain");

bool IsAscii(std::string_view Bytes) {
  const char* P = Bytes.data();
  const char* const End = P + Bytes.size();
  for (; End - P >= 8; P += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, P, sizeof Word);
    if (Word & 0x8080808080808080u) {
      return false;
    }
  }
  return std::all_of(P, End, [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

// Keeps the text as the program's bytes and makes characters or UTF-8 of it
// only when somebody asks: placing a result of megabytes costs nothing, and
// ASCII text (every encoded result) is already its own UTF-8.
class TTextMimeData : public QMimeData {
public:
  explicit TTextMimeData(std::string Text) : FText(std::move(Text)) {}

  QStringList formats() const override { return {PlainText}; }
  bool hasFormat(const QString& Type) const override { return Type == PlainText; }

protected:
  QVariant retrieveData(const QString& Type, QMetaType Preferred) const override {
    if (Type != PlainText) {
      return {};
    }
    if (Preferred.id() == QMetaType::QString) {
      return ToQString(FText);
    }
    if (!FUtf8Made) {
      FUtf8 = IsAscii(FText) ? QByteArray::fromStdString(FText) : ToQString(FText).toUtf8();
      FUtf8Made = true;
    }
    return FUtf8;
  }

private:
  std::string FText;
  mutable QByteArray FUtf8;
  mutable bool FUtf8Made = false;
};

class TQtClipboard : public IClipboardImpl {
public:
  std::string GetText() const override { return FromQString(QGuiApplication::clipboard()->text()); }
  void SetText(std::string Text) override {
    QGuiApplication::clipboard()->setMimeData(new TTextMimeData(std::move(Text)));
  }
};

} // namespace

IClipboardImpl& QtClipboard() {
  static TQtClipboard Instance;
  return Instance;
}
