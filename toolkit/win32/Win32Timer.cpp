// Timers: SetTimer on a message-only window, one id per timer.

#include <map>

#include "toolkit/ExtCtrls.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

// Maps each started timer's id to its owner. An id has an entry only from Start until Stop, and
// TimerProc and Info read this map.
std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> Running;
  return Running;
}

// A WM_TIMER whose id (WParam) is still in the map calls that owner's DoTimer, and a tick for an
// id already stopped is dropped. Any other message goes to the default procedure.
LRESULT CALLBACK TimerProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_TIMER) {
    if (auto Found = Timers().find(WParam); Found != Timers().end()) {
      Found->second->DoTimer();
    }
    return 0;
  }
  return DefWindowProcW(Handle, Msg, WParam, LParam);
}

HWND TimerWindow() {
  // The class is registered and the window created once, on first use. HWND_MESSAGE makes it a
  // message-only window that shows nothing.
  static HWND Handle = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = TimerProc;
    Class.hInstance = Instance();
    Class.lpszClassName = L"VelloranTimers";
    RegisterClassExW(&Class);
    return CreateWindowExW(0, Class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           Instance(), nullptr);
  }();
  return Handle;
}

class TWin32Timer : public ITimerImpl {
public:
  explicit TWin32Timer(TTimer& Owner) : FOwner(Owner) {
    // Ids count up from 1 across all instances, so each timer gets its own id on the one shared
    // window.
    static UINT_PTR LastId = 0;
    FId = ++LastId;
  }
  ~TWin32Timer() override { Stop(); }

  // Setting a running timer again starts its countdown afresh.
  void Start(unsigned Interval) override {
    Timers()[FId] = &FOwner;
    // Intervals below USER_TIMER_MINIMUM are raised to it, so 0 becomes USER_TIMER_MINIMUM.
    FInterval = Interval < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : Interval;
    FStarted = GetTickCount64();
    SetTimer(TimerWindow(), FId, FInterval, nullptr);
  }
  void Stop() override {
    // KillTimer runs only if erase removed an entry. Stop on a timer never started or already
    // stopped, including from the destructor, does nothing.
    if (Timers().erase(FId) != 0) {
      KillTimer(TimerWindow(), FId);
    }
  }

  TWin32TimerInfo Info() const {
    // Running is true only while the id is in the map. Interval and start tick keep their last
    // values after Stop.
    return {TimerWindow(), FId, Timers().count(FId) != 0, FInterval, FStarted};
  }

private:
  TTimer& FOwner;
  UINT_PTR FId = 0;
  unsigned FInterval = 0;
  ULONGLONG FStarted = 0;
};

} // namespace

std::unique_ptr<ITimerImpl> CreateWin32Timer(TTimer& Owner) {
  return std::make_unique<TWin32Timer>(Owner);
}

TWin32TimerInfo Win32TimerInfo(const TTimer& Timer) {
  // Any other implementation yields a default-constructed info.
  const auto* Impl = dynamic_cast<const TWin32Timer*>(Timer.Impl());
  return Impl != nullptr ? Impl->Info() : TWin32TimerInfo{};
}
