#pragma once
// The Qt implementations that the backend's factory hands out.

#include <functional>
#include <memory>
#include <string>

#include "toolkit/Backend.h"

class QObject;
class QByteArray;
class QString;
class QTimer;

std::unique_ptr<IApplicationImpl> CreateQtApplication(TApplication& Owner,
                                                      const std::string& ProgramName);
std::unique_ptr<IControlImpl> CreateQtPanel(TPanel& Owner);
std::unique_ptr<IControlImpl> CreateQtLabel(TLabel& Owner);
std::unique_ptr<IControlImpl> CreateQtBevel(TBevel& Owner);
std::unique_ptr<IEditImpl> CreateQtEdit(TCustomEdit& Owner);
std::unique_ptr<IMemoImpl> CreateQtMemo(TCustomMemo& Owner);
std::unique_ptr<ITimerImpl> CreateQtTimer(TTimer& Owner);
IClipboardImpl& QtClipboard();
// Turns SIGTERM, SIGHUP and SIGINT into a call of End from the event loop,
// for as long as the object lives.
std::unique_ptr<QObject> InstallQtEndSignals(std::function<void()> End);
// Puts the characters of a multi-line text area on the clipboard (or the
// X11 primary selection) as the bytes they read back as; made when
// somebody reads them.
void PutLinesOnQtClipboard(QString Chars, bool Selection = false);
// Bytes made already: served as they are, on the clipboard or the primary
// selection.
void PutBytesOnQtClipboard(QByteArray Bytes, bool Selection = false);
// The program's own text on the clipboard (or the primary selection) when
// it is long enough that reading it would hold up the event loop: a call
// that reads it on any thread, as QClipboard::text does. Null otherwise.
std::function<QString()> LongOwnQtClipboardText(bool Selection);

// The QTimer behind a timer implementation made here (tests look at it).
QTimer* QtTimerOf(ITimerImpl& Impl);
