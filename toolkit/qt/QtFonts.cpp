#include "toolkit/qt/QtFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QStringList>

#include <iterator>
#include <thread>

#include <fontconfig/fontconfig.h>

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

// Which of WindowsFonts this system has, once the look-up is done.
bool Installed[std::size(WindowsFonts)] = {};
bool LookedUp = false;
std::thread LookUp;
std::thread ConfigRead;

} // namespace

void StartQtFontConfig() {
  // Fontconfig's configuration is milliseconds of XML and cache files, which
  // the first text waits for; Qt's own start-up only waits on the display
  // meanwhile. Qt's later call finds it read (fontconfig's start is
  // thread-safe).
  if (!LookedUp && !LookUp.joinable() && !ConfigRead.joinable()) {
    ConfigRead = std::thread([] { FcInit(); });
  }
}

void InstallQtFontStandIns() {
  for (const TWindowsFont& Font : WindowsFonts) {
    QFont::insertSubstitutions(QString::fromLatin1(Font.Family), StandIns);
  }
  // Reading the system's fonts keeps fontconfig busy for milliseconds
  // (every font's entry, after the configuration): that goes on beside the
  // rest of start-up, which until its first text waits on the display and
  // the accessibility bus. The font database is thread-safe.
  if (!LookedUp && !LookUp.joinable()) {
    LookUp = std::thread([] {
      if (ConfigRead.joinable()) {
        ConfigRead.join();
      }
      for (std::size_t I = 0; I < std::size(WindowsFonts); ++I) {
        Installed[I] = QFontDatabase::hasFamily(QString::fromLatin1(WindowsFonts[I].Family));
      }
    });
  }
}

void FinishQtFontLookUp() {
  if (LookUp.joinable()) {
    LookUp.join();
    LookedUp = true;
  }
  // Started without a look-up after it: the application was not made.
  if (ConfigRead.joinable()) {
    ConfigRead.join();
  }
}

double QtFontSizeScale(const QString& Family) {
  // Asked for every font made; the font database is slow to ask.
  static QHash<QString, double> Known;
  if (const auto Found = Known.constFind(Family); Found != Known.constEnd()) {
    return *Found;
  }
  FinishQtFontLookUp();
  double Scale = 1;
  for (std::size_t I = 0; I < std::size(WindowsFonts); ++I) {
    const TWindowsFont& Font = WindowsFonts[I];
    if (Family.compare(QLatin1String(Font.Family), Qt::CaseInsensitive) == 0 &&
        !(LookedUp ? Installed[I] : QFontDatabase::hasFamily(Family))) {
      Scale = Font.Scale;
    }
  }
  Known.insert(Family, Scale);
  return Scale;
}
