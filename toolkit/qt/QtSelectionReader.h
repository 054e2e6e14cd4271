#pragma once
// Reads the text of an X11 selection (the clipboard or the primary
// selection) on a thread of its own, over a connection of its own. The
// transfer is a conversation with the selection's owner, which may be
// slow, stall or vanish; the event loop never waits on it.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

enum class TSelection { Clipboard, Primary };

class TSelectionReader {
public:
  // Text as Qt's clipboard reads it (an empty string when the owner offers
  // no text, or there is none), or nothing when the owner stalled.
  using TDone = std::function<void(std::optional<QString>)>;

  struct TLimits {
    // How long the owner may go without progress (no answer, or a long
    // transfer that gives less than 64 KiB) before the transfer ends with
    // nothing.
    std::chrono::milliseconds Silence{3000};
  };

  // Done runs on Context's thread, once, unless the reader is destroyed
  // first. Null where there is no X11 display to read from (another
  // platform, no xcb in the build, a display that does not open).
  static std::unique_ptr<TSelectionReader> Start(TSelection Which, QObject* Context, TDone Done,
                                                 TLimits Limits);
  static std::unique_ptr<TSelectionReader> Start(TSelection Which, QObject* Context, TDone Done) {
    return Start(Which, Context, std::move(Done), TLimits{});
  }

  virtual ~TSelectionReader() = default;

protected:
  TSelectionReader() = default;
};
