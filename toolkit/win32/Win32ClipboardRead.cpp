/*
 * Each read runs its producer on a detached thread and posts the result to the GUI thread. There,
 * whichever comes first, the result or the optional timeout, calls Done and marks the state ended.
 * The threads hold only a weak pointer to the state, so once the returned object is destroyed,
 * later posts find nothing to call.
 */
#include "toolkit/win32/Win32ClipboardRead.h"

#include <atomic>
#include <thread>
#include <utility>

#include "toolkit/win32/Win32ClipboardText.h"
#include "toolkit/win32/Win32Control.h"

namespace {

// How long an owner may take to give its text.
constexpr DWORD GiveUpAfter = 3000;

} // namespace

struct TWin32ClipboardRead::TState {
  TDone Done;
  // Set on the GUI thread only.
  bool Ended = false;
};

bool TWin32ClipboardRead::OwnedHere() {
  HWND Owner = GetClipboardOwner();
  return Owner != nullptr && GetWindowThreadProcessId(Owner, nullptr) == GetCurrentThreadId();
}

std::optional<std::u16string> TWin32ClipboardRead::ReadNow(HWND Owner) {
  if (!OpenTheClipboard(Owner)) {
    return std::nullopt;
  }
  std::optional<std::u16string> Chars = ClipboardChars();
  CloseClipboard();
  return Chars;
}

std::unique_ptr<TWin32ClipboardRead>
TWin32ClipboardRead::Read(std::function<std::optional<std::u16string>()> Chars, bool GiveUp,
                          TDone Done) {
  auto State = std::make_shared<TState>();
  State->Done = std::move(Done);
  std::weak_ptr<TState> Weak = State;
  // End only ever runs on the GUI thread; a failed lock means the read was dropped, and Ended
  // discards the second arrival.
  auto End = [Weak](std::optional<std::u16string> Chars) {
    std::shared_ptr<TState> Alive = Weak.lock();
    if (!Alive || Alive->Ended) {
      return;
    }
    Alive->Ended = true;
    // Done is moved out first, so it can run only once and the state no longer holds it.
    TDone Done = std::move(Alive->Done);
    Done(std::move(Chars));
  };
  // Whatever comes first, the text or the end of the wait, ends the read.
  std::thread([End, Chars = std::move(Chars)] {
    // The result is kept behind a shared pointer because std::function must be copyable, yet the
    // posted step moves the text out.
    auto Text = std::make_shared<std::optional<std::u16string>>(Chars());
    PostToApplication([End, Text] { End(std::move(*Text)); });
  }).detach();
  if (GiveUp) {
    // After GiveUpAfter milliseconds this posts an empty result, which End ignores if the text
    // came first.
    std::thread([End] {
      Sleep(GiveUpAfter);
      PostToApplication([End] { End(std::nullopt); });
    }).detach();
  }
  return std::unique_ptr<TWin32ClipboardRead>(new TWin32ClipboardRead(std::move(State)));
}

std::unique_ptr<TWin32ClipboardRead> TWin32ClipboardRead::Start(TDone Done) {
  // The reader may wait on the owner for as long as it likes.
  return Read([] { return ReadNow(nullptr); }, true, std::move(Done));
}

std::unique_ptr<TWin32ClipboardRead>
TWin32ClipboardRead::StartOwn(std::shared_ptr<const std::string> Bytes, TDone Done) {
  // Converting the program's own bytes always finishes, so no timeout is started.
  return Read([Bytes = std::move(Bytes)] { return ClipboardCharsOf(*Bytes); }, false,
              std::move(Done));
}

TWin32ClipboardRead::~TWin32ClipboardRead() = default;

std::unique_ptr<TWin32ClipboardRead> TWin32ClipboardRead::Aside(std::function<void()> Work,
                                                                std::function<void()> Done) {
  // The producer gives no text, and Done ignores the empty result it gets.
  return Read(
      [Work = std::move(Work)] {
        Work();
        return std::optional<std::u16string>();
      },
      false, [Done = std::move(Done)](std::optional<std::u16string>) { Done(); });
}
