// The system clipboard, plain text only.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "toolkit/HugePages.h"
#include "toolkit/LinePut.h"
#include "toolkit/TextCodec.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

const QString PlainText = QStringLiteral("text/plain");

// Every name readers ask text by, all served the same UTF-8 bytes. Readers
// of both protocols look for the explicit UTF-8 type first (GTK 3 on
// Wayland takes nothing else); X11's own names are what older X programs,
// and programs behind Xwayland, ask for. On X11 Qt serves UTF8_STRING,
// STRING and TEXT through text/plain itself (STRING and TEXT in Latin-1,
// as X11 defines STRING), so they are named only where Qt passes the names
// through as they are.
QStringList TextTypes() {
  QStringList Types = {QStringLiteral("text/plain;charset=utf-8"), PlainText};
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    Types << QStringLiteral("UTF8_STRING") << QStringLiteral("STRING") << QStringLiteral("TEXT");
  }
  return Types;
}

// Holds what was copied as it was given and makes its UTF-8 (and the
// characters of that) only when somebody reads it: copying a result of
// megabytes costs nothing at the time, and ASCII text (every encoded
// result) is already its own UTF-8.
class TTextMimeData : public QMimeData {
public:
  // Size: about how many bytes MakeUtf8 makes.
  TTextMimeData(std::function<QByteArray()> MakeUtf8, std::size_t Size, QClipboard::Mode Mode)
      : FMakeUtf8(std::move(MakeUtf8)), FSize(Size), FTypes(TextTypes()), FMode(Mode) {
    Alive().insert(this);
  }
  ~TTextMimeData() override { Alive().erase(this); }

  // Qt's Wayland clipboard (6.4) never frees the data that newer data
  // replaced: without this, every copy would keep the text of the one
  // before it, megabytes included, until the program ends. Where Qt does
  // free it, it is gone from Alive() by then.
  static void ReleaseAllBut(const TTextMimeData* Served) {
    for (TTextMimeData* Data : Alive()) {
      if (Data != Served && Data->FMode == Served->FMode) {
        Data->FMakeUtf8 = nullptr;
        Data->FUtf8 = QByteArray();
      }
    }
  }

  std::size_t Size() const { return FSize; }
  // The bytes, made on whichever thread calls it.
  std::function<QByteArray()> Utf8() const {
    if (FMakeUtf8) {
      return FMakeUtf8;
    }
    return [Bytes = FUtf8] { return Bytes; };
  }

  QStringList formats() const override { return FTypes; }
  bool hasFormat(const QString& Type) const override { return FTypes.contains(Type); }

protected:
  QVariant retrieveData(const QString& Type, QMetaType Preferred) const override {
    if (!hasFormat(Type)) {
      return {};
    }
    if (FMakeUtf8) {
      FUtf8 = FMakeUtf8();
      FMakeUtf8 = nullptr;
    }
    if (Preferred.id() == QMetaType::QString) {
      return QString::fromUtf8(FUtf8);
    }
    return FUtf8;
  }

private:
  static std::unordered_set<TTextMimeData*>& Alive() {
    static std::unordered_set<TTextMimeData*> Instances;
    return Instances;
  }

  mutable std::function<QByteArray()> FMakeUtf8;
  mutable QByteArray FUtf8;
  const std::size_t FSize;
  const QStringList FTypes;
  const QClipboard::Mode FMode;
};

void Put(std::function<QByteArray()> MakeUtf8, std::size_t Size,
         QClipboard::Mode Mode = QClipboard::Clipboard) {
  auto* Data = new TTextMimeData(std::move(MakeUtf8), Size, Mode);
  QGuiApplication::clipboard()->setMimeData(Data, Mode);
  TTextMimeData::ReleaseAllBut(Data);
}

class TQtClipboard : public IClipboardImpl {
public:
  std::string GetText() const override { return FromQString(QGuiApplication::clipboard()->text()); }
  void SetText(std::string Text) override {
    const std::size_t Size = Text.size();
    Put(
        [Text = std::move(Text)] {
          // Bytes of no UTF-8 go as the characters they show as.
          return IsAscii(Text) ? QByteArray::fromStdString(Text) : ToQString(Text).toUtf8();
        },
        Size);
  }
};

} // namespace

void PutLinesOnQtClipboard(QString Chars, bool Selection) {
  const auto Size = std::size_t(Chars.size());
  Put(
      [Chars = std::move(Chars)] {
        // Converted straight into the block that is served.
        QByteArray Bytes(Chars.size() * 3, Qt::Uninitialized);
        PreferHugePages(Bytes.data(), std::size_t(Bytes.size()));
        Bytes.truncate(static_cast<qsizetype>(LinesToText(CharsView(Chars), Bytes.data())));
        return Bytes;
      },
      Size, Selection ? QClipboard::Selection : QClipboard::Clipboard);
}

void PutBytesOnQtClipboard(QByteArray Bytes, bool Selection) {
  const auto Size = std::size_t(Bytes.size());
  Put([Bytes = std::move(Bytes)] { return Bytes; }, Size,
      Selection ? QClipboard::Selection : QClipboard::Clipboard);
}

std::function<QString()> LongOwnQtClipboardText(bool Selection) {
  // Read on the spot, a shorter text takes no time.
  const auto* Data = dynamic_cast<const TTextMimeData*>(QGuiApplication::clipboard()->mimeData(
      Selection ? QClipboard::Selection : QClipboard::Clipboard));
  if (Data == nullptr || Data->Size() < LongPaste) {
    return nullptr;
  }
  // As the clipboard's own text() reads it.
  return [Utf8 = Data->Utf8()] { return QString::fromUtf8(Utf8()); };
}

IClipboardImpl& QtClipboard() {
  static TQtClipboard Instance;
  return Instance;
}
