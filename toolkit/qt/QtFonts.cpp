#include "toolkit/qt/QtFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QStringList>

namespace {

// DejaVu Sans first: every Debian system with Qt has it, as fontconfig's
// own dependency, and the sizes below are chosen for it.
const QStringList StandIns = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Nimbus Sans")};

struct TWindowsFont {
  const char* Family;
  // MS Sans Serif sets its lines tight: a line of DejaVu Sans at the same
  // size is three pixels taller at 13 pixels, and the layouts' one-line
  // texts (the About window's last line: 17 pixels for a 13-pixel font,
  // text margins included) lose their descenders. At 0.85 of the size
  // DejaVu's line is as tall as MS Sans Serif's and its letters are still
  // as wide. Verdana and DejaVu Sans share their proportions.
  double Scale;
};
constexpr TWindowsFont WindowsFonts[] = {{"MS Sans Serif", 0.85}, {"Verdana", 1.0}};

} // namespace

void InstallQtFontStandIns() {
  for (const TWindowsFont& Font : WindowsFonts) {
    QFont::insertSubstitutions(QString::fromLatin1(Font.Family), StandIns);
  }
}

double QtFontSizeScale(const QString& Family) {
  // Asked for every font made; the font database is slow to ask.
  static QHash<QString, double> Known;
  if (const auto Found = Known.constFind(Family); Found != Known.constEnd()) {
    return *Found;
  }
  double Scale = 1;
  for (const TWindowsFont& Font : WindowsFonts) {
    if (Family.compare(QLatin1String(Font.Family), Qt::CaseInsensitive) == 0 &&
        !QFontDatabase::hasFamily(Family)) {
      Scale = Font.Scale;
    }
  }
  Known.insert(Family, Scale);
  return Scale;
}
