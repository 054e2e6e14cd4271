#include "toolkit/win32/Win32ClipboardRead.h"

#include <atomic>
#include <thread>
#include <utility>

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
  // Another program may have it open for a moment.
  bool Open = false;
  for (int Try = 0; Try < 20 && !(Open = OpenClipboard(Owner) != FALSE); ++Try) {
    Sleep(10);
  }
  if (!Open) {
    return std::nullopt;
  }
  std::optional<std::u16string> Chars;
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* Locked = static_cast<const char16_t*>(GlobalLock(Data))) {
      // The block may be larger than its text; the text ends at its zero.
      const std::size_t Room = GlobalSize(Data) / sizeof(char16_t);
      std::size_t Size = 0;
      while (Size < Room && Locked[Size] != u'\0') {
        ++Size;
      }
      Chars.emplace(Locked, Size);
      GlobalUnlock(Data);
    }
  }
  CloseClipboard();
  return Chars;
}

std::unique_ptr<TWin32ClipboardRead> TWin32ClipboardRead::Start(TDone Done) {
  auto State = std::make_shared<TState>();
  State->Done = std::move(Done);
  std::weak_ptr<TState> Weak = State;
  auto End = [Weak](std::optional<std::u16string> Chars) {
    std::shared_ptr<TState> Alive = Weak.lock();
    if (!Alive || Alive->Ended) {
      return;
    }
    Alive->Ended = true;
    TDone Done = std::move(Alive->Done);
    Done(std::move(Chars));
  };
  // The reader may wait on the owner for as long as it likes; whatever
  // comes first, its text or the end of the wait, ends the read.
  std::thread([End] {
    std::optional<std::u16string> Chars = ReadNow(nullptr);
    auto Text = std::make_shared<std::optional<std::u16string>>(std::move(Chars));
    PostToApplication([End, Text] { End(std::move(*Text)); });
  }).detach();
  std::thread([End] {
    Sleep(GiveUpAfter);
    PostToApplication([End] { End(std::nullopt); });
  }).detach();
  return std::unique_ptr<TWin32ClipboardRead>(new TWin32ClipboardRead(std::move(State)));
}

TWin32ClipboardRead::~TWin32ClipboardRead() = default;
