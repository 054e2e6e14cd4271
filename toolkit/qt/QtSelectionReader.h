#pragma once
// Reads the text of an X11 selection (the clipboard or the primary
// selection) on a thread of its own, over a connection of its own. The
// transfer is a conversation with the selection's owner, which may be
// slow, stall or vanish; the event loop never waits on it.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

enum class TSelection { Clipboard, Primary };

class TSelectionReader {
public:
  // The text as Qt's clipboard reads it (an empty string when the owner
  // offers no text, or there is no owner), or nothing when the owner
  // stalled: went three seconds without progress (no answer, or less than
  // 64 KiB of a long transfer).
  using TTextDone = std::function<void(std::optional<QString>)>;
  // Whether the owner offers text, as Qt's clipboard answers it (false when
  // it stalled).
  using TOfferDone = std::function<void(bool)>;

  // Done runs on Context's thread, once, unless the reader is destroyed
  // first. Null where there is no X11 display to read from (another
  // platform, no xcb in the build, a display that does not open).
  static std::unique_ptr<TSelectionReader> ReadText(TSelection Which, QObject* Context,
                                                    TTextDone Done);
  static std::unique_ptr<TSelectionReader> AskText(TSelection Which, QObject* Context,
                                                   TOfferDone Done);
  // The program's own text, which Read makes, made on a thread of its own;
  // Done as above.
  static std::unique_ptr<TSelectionReader> ReadOwnText(std::function<QString()> Read,
                                                       QObject* Context, TTextDone Done);
  // What a paste does with the text once read, on a thread of its own (see
  // TPastePut); Done as above, without a text.
  static std::unique_ptr<TSelectionReader> Aside(std::function<void()> Work, QObject* Context,
                                                 std::function<void()> Done);

  virtual ~TSelectionReader() = default;

protected:
  TSelectionReader() = default;
};
