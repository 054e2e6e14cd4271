#pragma once
// Reads the clipboard's text on a thread of its own: another program may
// render it late (delayed rendering), slowly, or never, and the window must
// answer meanwhile. The text comes back on the GUI thread; an owner that
// gives nothing within a few seconds ends the read with nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/win32/Windows.h"

class TWin32ClipboardRead {
public:
  using TDone = std::function<void(std::optional<std::u16string> Chars)>;
  // Done runs once, from the message loop, unless the read is dropped first.
  static std::unique_ptr<TWin32ClipboardRead> Start(TDone Done);
  // The same for the program's own copy that is still Bytes: their
  // characters, as the clipboard would render them, made on a thread of
  // their own.
  static std::unique_ptr<TWin32ClipboardRead> StartOwn(std::shared_ptr<const std::string> Bytes,
                                                       TDone Done);
  // What a paste does with the text once read, on a thread of its own (see
  // TPastePut); Done as above, without a text.
  static std::unique_ptr<TWin32ClipboardRead> Aside(std::function<void()> Work,
                                                    std::function<void()> Done);
  // Whether a window of this thread owns the clipboard: then its text is
  // at hand, and reading it on another thread would wait on this one.
  static bool OwnedHere();
  // Reads the text here and now.
  static std::optional<std::u16string> ReadNow(HWND Owner);
  ~TWin32ClipboardRead();

private:
  struct TState;
  static std::unique_ptr<TWin32ClipboardRead>
  Read(std::function<std::optional<std::u16string>()> Chars, bool GiveUp, TDone Done);
  explicit TWin32ClipboardRead(std::shared_ptr<TState> State) : FState(std::move(State)) {}
  std::shared_ptr<TState> FState;
};
