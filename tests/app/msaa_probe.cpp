// The real Windows program as a screen reader meets it: from another
// process, through MSAA. Starts velloran.exe, walks the main window's child
// windows, checks the objects they answer with, presses Encode through its
// default action and waits for the status line's name and its WinEvents.
//   msaa_probe PATH_OF_VELLORAN_EXE
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

namespace {

// Count of failed checks; both the closing line and the exit code are chosen from it.
int Failures = 0;

// A passing check prints nothing and a failing one does not stop the run, so every later check
// still runs and adds to the count.
void Check(bool Ok, const std::string& What) {
  if (!Ok) {
    std::printf("FAIL: %s\n", What.c_str());
    ++Failures;
  }
}

// Converts in two calls, one to size the buffer and one to fill it; with Size -1 the count
// includes the terminator, which is then popped, while an explicit Size counts none.
std::string Utf8(const wchar_t* Text, int Size = -1) {
  if (Text == nullptr) {
    return {};
  }
  const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Text, Size, nullptr, 0, nullptr, nullptr);
  std::string Result(std::size_t(Bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text, Size, Result.data(), Bytes, nullptr, nullptr);
  if (Size < 0 && !Result.empty()) {
    Result.pop_back();
  }
  return Result;
}

// One child window's client object and the strings read from it; Role stays -1 and the strings
// empty when no object is obtained, and Object holds a reference released at the end of wmain.
struct TFound {
  HWND Window = nullptr;
  LONG Role = -1;
  std::string Name;
  std::string Value;
  std::string Key;
  std::string Action;
  IAccessible* Object = nullptr;
};

// Names the object itself rather than one of its children, as every query here asks.
VARIANT Self() {
  VARIANT Child{};
  Child.vt = VT_I4;
  Child.lVal = CHILDID_SELF;
  return Child;
}

// Calls one BSTR getter through a member pointer; its result is not checked, so a getter that
// fails and leaves Text null gives an empty string.
std::string Read(IAccessible* Object,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) {
  BSTR Text = nullptr;
  (Object->*Get)(Self(), &Text);
  std::string Result = Text != nullptr ? Utf8(Text, int(SysStringLen(Text))) : "";
  SysFreeString(Text);
  return Result;
}

// Reads everything the checks compare; on failure the object stays null and every later read is
// skipped.
TFound Probe(HWND Window) {
  TFound Found;
  Found.Window = Window;
  if (FAILED(AccessibleObjectFromWindow(Window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&Found.Object))) ||
      Found.Object == nullptr) {
    return Found;
  }
  VARIANT Role{};
  // Role is taken only when it comes back as a VT_I4; otherwise it stays -1, which matches no role
  // that Find is asked for.
  if (SUCCEEDED(Found.Object->get_accRole(Self(), &Role)) && Role.vt == VT_I4) {
    Found.Role = Role.lVal;
  }
  Found.Name = Read(Found.Object, &IAccessible::get_accName);
  Found.Value = Read(Found.Object, &IAccessible::get_accValue);
  Found.Key = Read(Found.Object, &IAccessible::get_accKeyboardShortcut);
  Found.Action = Read(Found.Object, &IAccessible::get_accDefaultAction);
  return Found;
}

struct TEvent {
  DWORD Event;
  HWND Window;
};
// Filled by Record while Wait pumps messages, since the hook is out of context and its events
// arrive on this thread.
std::vector<TEvent> Events;

void CALLBACK Record(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG, DWORD, DWORD) {
  // Only events about a window's client object are kept, the same objects Probe asks for.
  if (Object == OBJID_CLIENT) {
    Events.push_back({Event, Window});
  }
}

// Pumps this thread's messages (the hook's events arrive through them)
// until Done or the time is up.
template <class F> bool Wait(F Done, DWORD Ms) {
  // Done is tested before the clock, so a condition already true returns true even with Ms 0.
  const ULONGLONG End = GetTickCount64() + Ms;
  while (!Done()) {
    if (GetTickCount64() > End) {
      return false;
    }
    MSG Msg;
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&Msg);
    }
    Sleep(10);
  }
  return true;
}

bool Seen(DWORD Event, HWND Window) {
  for (const TEvent& E : Events) {
    if (E.Event == Event && E.Window == Window) {
      return true;
    }
  }
  return false;
}

// Polled through Wait because the window may not exist yet; returns null until a visible top-level
// window of class VelloranForm belongs to the process.
HWND MainWindowOf(DWORD Process) {
  struct TSearch {
    DWORD Process;
    HWND Found;
  } Search{Process, nullptr};
  EnumWindows(
      [](HWND Window, LPARAM Data) {
        // The lambda captures nothing so it converts to a plain callback; the search state travels
        // through LPARAM instead.
        auto* S = reinterpret_cast<TSearch*>(Data);
        DWORD Owner = 0;
        GetWindowThreadProcessId(Window, &Owner);
        wchar_t Class[64] = {};
        GetClassNameW(Window, Class, 64);
        if (Owner == S->Process && IsWindowVisible(Window) &&
            std::wstring(Class) == L"VelloranForm") {
          S->Found = Window;
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&Search));
  return Search.Found;
}

} // namespace

int wmain(int Argc, wchar_t** Argv) {
  if (Argc != 2) {
    std::printf("usage: msaa_probe PATH_OF_VELLORAN_EXE\n");
    return 2;
  }
  // COM is set up on this thread before any accessible object is asked for.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  PROCESS_INFORMATION Process{};
  // A writable buffer, since CreateProcessW takes the command line as non-const; it becomes the
  // program's first argument.
  std::wstring CommandLine = L"velloran";
  if (!CreateProcessW(Argv[1], CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &Startup, &Process)) {
    std::printf("FAIL: cannot start %s\n", Utf8(Argv[1]).c_str());
    return 1;
  }
  HWND Main = nullptr;
  // Main is assigned inside the condition so the window found is kept after Wait returns.
  Check(Wait([&] { return (Main = MainWindowOf(Process.dwProcessId)) != nullptr; }, 30000),
        "the main window shows");
  if (Main != nullptr) {
    // Set before Encode is pressed so the status line's events are recorded; it covers every
    // thread of the program's process.
    HWINEVENTHOOK Hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, Process.dwProcessId,
                                         0, WINEVENT_OUTOFCONTEXT);
    std::vector<TFound> Found;
    EnumChildWindows(
        Main,
        [](HWND Child, LPARAM Data) {
          reinterpret_cast<std::vector<TFound>*>(Data)->push_back(Probe(Child));
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    auto Find = [&](LONG Role, const std::string& Name) -> TFound* {
      for (TFound& F : Found) {
        if (F.Role == Role && F.Name == Name) {
          return &F;
        }
      }
      return nullptr;
    };
    for (const TFound& F : Found) {
      std::printf("role %ld name \"%s\" key \"%s\" action \"%s\" value %zu bytes\n", F.Role,
                  F.Name.c_str(), F.Key.c_str(), F.Action.c_str(), F.Value.size());
    }
    const std::pair<const char*, const char*> Buttons[] = {
        {"Encode", "Alt+E"}, {"Decode", "Alt+D"}, {"License", "Alt+L"}, {"About", "Alt+A"}};
    for (const auto& [Name, Key] : Buttons) {
      const TFound* Button = Find(ROLE_SYSTEM_PUSHBUTTON, Name);
      Check(Button != nullptr && Button->Key == Key && Button->Action == "Press",
            std::string("the button ") + Name);
    }
    const TFound* Source = Find(ROLE_SYSTEM_TEXT, "Source");
    Check(Source != nullptr && Source->Value == "Source URL", "the source box and its text");
    Check(Find(ROLE_SYSTEM_TEXT, "Result") != nullptr, "the result area");
    Check(Find(ROLE_SYSTEM_TEXT, "Terms of use") != nullptr, "the terms of use");
    // Before Encode is pressed, the status line is the static text whose name is empty.
    TFound* Status = Find(ROLE_SYSTEM_STATICTEXT, "");
    Check(Status != nullptr, "the status line, empty");
    TFound* Encode = Find(ROLE_SYSTEM_PUSHBUTTON, "Encode");
    if (Status != nullptr && Encode != nullptr) {
      // Pressed through its default action, as a screen reader would.
      Check(SUCCEEDED(Encode->Object->accDoDefaultAction(Self())), "Encode's default action");
      const std::string Message = "The Result has been placed to the ClipBoard!";
      Check(Wait([&] { return Read(Status->Object, &IAccessible::get_accName) == Message; }, 5000),
            "the status line names the message");
      Check(Wait([&] { return Seen(EVENT_OBJECT_NAMECHANGE, Status->Window); }, 5000),
            "the status line's name change arrives");
      Check(Wait([&] { return Seen(0x8019, Status->Window); }, 5000),
            "the status line's live-region event arrives");
    }
    // Releases the references Probe obtained.
    for (TFound& F : Found) {
      if (F.Object != nullptr) {
        F.Object->Release();
      }
    }
    UnhookWinEvent(Hook);
    // Closing is posted like a user's close, so the program must end on its own and with exit code
    // 0.
    PostMessageW(Main, WM_CLOSE, 0, 0);
  }
  // A program still running after 30 seconds is terminated so the probe cannot hang, and counts as
  // a failure.
  if (WaitForSingleObject(Process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(Process.hProcess, 1);
    Check(false, "the program ends when closed");
  }
  DWORD Code = 0;
  GetExitCodeProcess(Process.hProcess, &Code);
  Check(Code == 0, "the program ends with 0");
  CloseHandle(Process.hThread);
  CloseHandle(Process.hProcess);
  std::printf("%s\n", Failures == 0 ? "all found" : "failures");
  return Failures == 0 ? 0 : 1;
}
