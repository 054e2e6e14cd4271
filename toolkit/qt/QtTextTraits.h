#pragma once
// How the neutral editor reads and changes Qt's shared string: a whole
// text handed over is shared, never copied.

#include <QByteArray>
#include <QString>

#include "toolkit/TextEditor.h"

template <> struct TTextTraits<QString> {
  static std::u16string_view View(const QString& S) {
    return {reinterpret_cast<const char16_t*>(S.utf16()), std::size_t(S.size())};
  }
  static QString Make(std::u16string_view Chars) {
    return QString(reinterpret_cast<const QChar*>(Chars.data()), qsizetype(Chars.size()));
  }
  static void Replace(QString& S, std::size_t From, std::size_t Count, const QString& With) {
    S.replace(qsizetype(From), qsizetype(Count), With);
  }
  static QString Uninitialized(std::size_t Size) {
    return QString(qsizetype(Size), Qt::Uninitialized);
  }
  static char16_t* Data(QString& S) { return reinterpret_cast<char16_t*>(S.data()); }
  static void Truncate(QString& S, std::size_t Size) { S.truncate(qsizetype(Size)); }

  // Bytes as the program copies them, in the block the clipboard serves.
  using TBytes = QByteArray;
  static QByteArray Bytes(std::size_t Room) {
    QByteArray Made(qsizetype(Room), Qt::Uninitialized);
    PreferHugePages(Made.data(), Room);
    return Made;
  }
  static char* BytesData(QByteArray& B) { return B.data(); }
  static void TruncateBytes(QByteArray& B, std::size_t Size) {
    B.truncate(qsizetype(Size));
    // Gives back the room that was never written (a shrinking realloc
    // moves nothing).
    B.squeeze();
  }
  static std::string_view BytesView(const QByteArray& B) {
    return {B.constData(), std::size_t(B.size())};
  }
};
