#include "toolkit/qt/QtDisplay.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QList>
#include <QPluginLoader>
#include <QStringList>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// Whether the plugin file Path declares Name among its keys. Only its
// metadata is read; it is not loaded.
bool DeclaresKey(const QString& Path, const QString& Name) {
  const QJsonObject Meta = QPluginLoader(Path).metaData();
  for (const auto& Key :
       Meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray()) {
    if (Key.toString().compare(Name, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

// Whether a platform plugin declares Name among its keys.
bool HasPlatformPlugin(const QString& Name) {
  const QStringList Folders = PlatformPluginFolders();
  // The file that Qt names after the platform first (libqxcb.so): reading
  // every plugin's metadata takes about a millisecond of start-up.
  const QString Usual = QStringLiteral("libq") + Name.toLower() + QStringLiteral(".so");
  for (const QString& Folder : Folders) {
    const QString Path = QDir(Folder).filePath(Usual);
    if (QFileInfo::exists(Path) && DeclaresKey(Path, Name)) {
      return true;
    }
  }
  for (const QString& Folder : Folders) {
    const QDir Dir(Folder);
    for (const QString& File : Dir.entryList(QDir::Files)) {
      if (DeclaresKey(Dir.filePath(File), Name)) {
        return true;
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

bool IsWayland(const QString& Name) {
  return Name.startsWith(QStringLiteral("wayland"), Qt::CaseInsensitive);
}

// Whether a compositor listens on the socket Path.
bool SocketAnswers(const QByteArray& Path) {
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (std::size_t(Path.size()) >= sizeof Address.sun_path) {
    return false;
  }
  std::memcpy(Address.sun_path, Path.constData(), std::size_t(Path.size()));
  const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Socket < 0) {
    return false;
  }
  const bool Open =
      ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
  ::close(Socket);
  return Open;
}

// The Wayland display is found as libwayland finds it: a socket handed
// over, or WAYLAND_DISPLAY (wayland-0 when unset) in XDG_RUNTIME_DIR
// unless it is a path of its own.
std::string WaylandProblem() {
  if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
    return "";
  }
  QByteArray Name = qgetenv("WAYLAND_DISPLAY");
  if (Name.isEmpty()) {
    Name = "wayland-0";
  }
  QByteArray Path = Name;
  if (!Name.startsWith('/')) {
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    if (Runtime.isEmpty()) {
      return "cannot open Wayland display \"" + Name.toStdString() +
             "\": XDG_RUNTIME_DIR is not set";
    }
    Path = Runtime + '/' + Name;
  }
  if (!SocketAnswers(Path)) {
    return "cannot open Wayland display \"" + Name.toStdString() + "\": no compositor at " +
           Path.toStdString();
  }
  return "";
}

// Why the platform Name cannot open, or empty when it can.
std::string PlatformProblem(const QString& Name) {
  if (!HasPlatformPlugin(Name)) {
    std::string Problem = "cannot open display: no platform plugin \"" + Name.toStdString() + "\"";
    if (IsWayland(Name)) {
      Problem += " (install the package qt6-wayland)";
    }
    return Problem;
  }
  if (IsWayland(Name)) {
    return WaylandProblem();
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

// The platforms to try, in order, as QT_QPA_PLATFORM entries: those that
// QT_QPA_PLATFORM lists, or X and Wayland, Wayland first in a Wayland
// session, and Wayland only where there is a sign of one.
QStringList Platforms() {
  QStringList Entries =
      qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (!Entries.isEmpty()) {
    return Entries;
  }
  const bool WaylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland");
  const bool HasX = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool HasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                          !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
  if (WaylandSession || (HasWayland && !HasX)) {
    return {QStringLiteral("wayland"), QStringLiteral("xcb")};
  }
  if (HasWayland) {
    return {QStringLiteral("xcb"), QStringLiteral("wayland")};
  }
  return {QStringLiteral("xcb")};
}

} // namespace

TDisplayChoice ChooseDisplay() {
  TDisplayChoice Choice;
  for (const QString& Entry : Platforms()) {
    const std::string Problem = PlatformProblem(Entry.section(QLatin1Char(':'), 0, 0));
    if (Problem.empty()) {
      return {Entry.toStdString(), ""};
    }
    if (Choice.Problem.empty()) {
      Choice.Problem = Problem;
    }
  }
  return Choice;
}
