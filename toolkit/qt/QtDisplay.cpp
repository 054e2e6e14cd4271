#include "toolkit/qt/QtDisplay.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QList>
#include <QPluginLoader>
#include <QStringList>

#ifdef VELLORAN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// The folders Qt loads platform plugins from.
QStringList PlatformPluginFolders() {
  QStringList Folders;
  if (const QString Own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !Own.isEmpty()) {
    Folders << Own;
  }
  for (const QString& Path :
       qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
    Folders << Path + QStringLiteral("/platforms");
  }
  Folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  return Folders;
}

// Whether a platform plugin declares Name among its keys. Only the
// plugins' metadata is read; none is loaded.
bool HasPlatformPlugin(const QString& Name) {
  for (const QString& Folder : PlatformPluginFolders()) {
    const QDir Dir(Folder);
    for (const QString& File : Dir.entryList(QDir::Files)) {
      const QJsonObject Meta = QPluginLoader(Dir.filePath(File)).metaData();
      for (const auto& Key : Meta.value(QStringLiteral("MetaData"))
                                 .toObject()
                                 .value(QStringLiteral("Keys"))
                                 .toArray()) {
        if (Key.toString().compare(Name, Qt::CaseInsensitive) == 0) {
          return true;
        }
      }
    }
  }
  return false;
}

bool XServerAnswers(const QByteArray& Display) {
#ifdef VELLORAN_HAVE_XCB
  xcb_connection_t* Connection = xcb_connect(Display.constData(), nullptr);
  const bool Open = xcb_connection_has_error(Connection) == 0;
  xcb_disconnect(Connection);
  return Open;
#else
  // Without xcb to ask, Qt finds out.
  (void)Display;
  return true;
#endif
}

// Why the platform Name cannot open, or empty when it can.
std::string PlatformProblem(const QString& Name) {
  if (!HasPlatformPlugin(Name)) {
    return "cannot open display: no platform plugin \"" + Name.toStdString() + "\"";
  }
  if (Name.compare(QStringLiteral("xcb"), Qt::CaseInsensitive) == 0) {
    const QByteArray Display = qgetenv("DISPLAY");
    if (Display.isEmpty()) {
      return "cannot open display: DISPLAY is not set";
    }
    if (!XServerAnswers(Display)) {
      return "cannot open display \"" + Display.toStdString() + "\"";
    }
  }
  return "";
}

// The platforms Qt tries, in order: those that QT_QPA_PLATFORM lists
// (without their options), or X and, in a Wayland session, Wayland.
QStringList Platforms() {
  QStringList Names;
  for (const QString& Entry :
       qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    Names << Entry.section(QLatin1Char(':'), 0, 0);
  }
  if (Names.isEmpty()) {
    Names << QStringLiteral("xcb");
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland")) {
      Names << QStringLiteral("wayland");
    }
  }
  return Names;
}

} // namespace

std::string DisplayProblem() {
  std::string First;
  for (const QString& Name : Platforms()) {
    const std::string Problem = PlatformProblem(Name);
    if (Problem.empty()) {
      return "";
    }
    if (First.empty()) {
      First = Problem;
    }
  }
  return First;
}
