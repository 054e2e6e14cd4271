// Big input in the Windows program's own windows (under Wine, or on
// Windows): for each size in MB (default 10 and 100) a URL-like single line
// is put on the clipboard by a window of another thread, as another program
// would, and pasted into the source box (WM_PASTE); then
// Encode and Decode are clicked. Each step is timed until its result is
// there and the busy cursor is gone; a watchdog thread sends the main
// window WM_NULL every 10 ms meanwhile, and the longest wait for its answer
// is the longest block of the message loop. Also: scrolling the result
// area to its end, Select All in it, a click in it (which copies the whole
// area), License and About with the text loaded, and Decode's result pasted
// back into the source box. The results are
// checked against the codec; the reference is the clipboard's own round
// trip of the same bytes (put, then read back). Peak working set at the end.
//   wine bigtext_windows.exe [MB ...]

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/Modules.h"
#include "codec/urlcodec.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/Forms.h"
#include "toolkit/win32/Win32Access.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

using TClock = std::chrono::steady_clock;

const std::string Unit = "https://example.com/search?q=percent%20encoding&lang=en&page=12345/";

std::string SourceOf(double MB) {
  const auto Size = std::size_t(MB * 1000000);
  std::string Source;
  Source.reserve(Size);
  while (Source.size() + Unit.size() <= Size) {
    Source += Unit;
  }
  Source += Unit.substr(0, Size - Source.size());
  return Source;
}

// Pings the window from another thread; keeps the longest wait.
class TWatchdog {
public:
  explicit TWatchdog(HWND Window) : FWindow(Window), FThread([this] { Watch(); }) {}
  ~TWatchdog() {
    FStop = true;
    FThread.join();
  }
  // The longest wait since the last call.
  double Take() { return FLongest.exchange(0) / 1e6; }

private:
  void Watch() {
    while (!FStop) {
      const auto Start = TClock::now();
      DWORD_PTR Result = 0;
      SendMessageTimeoutW(FWindow, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &Result);
      const long long Waited =
          std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - Start).count();
      long long Known = FLongest.load();
      while (Waited > Known && !FLongest.compare_exchange_weak(Known, Waited)) {
      }
      Sleep(10);
    }
  }

  HWND FWindow;
  std::atomic<bool> FStop{false};
  std::atomic<long long> FLongest{0};
  std::thread FThread;
};

// Runs the message loop until Done says so (a user waiting).
template <class F> void WaitFor(F Done) {
  while (!Done()) {
    MSG Msg;
    if (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&Msg);
      DispatchMessageW(&Msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
}

// Puts Text on the clipboard from a window of another thread, which stays
// its owner, as another program would.
class TOtherOwner {
public:
  explicit TOtherOwner(const std::string& Text) : FThread([this, &Text] { Run(Text); }) {
    while (!FReady) {
      Sleep(1);
    }
  }
  ~TOtherOwner() {
    PostMessageW(FWindow, WM_CLOSE, 0, 0);
    FThread.join();
  }

private:
  void Run(const std::string& Text) {
    FWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr);
    const std::size_t Size = Text.size();
    if (OpenClipboard(FWindow)) {
      EmptyClipboard();
      HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, (Size + 1) * sizeof(wchar_t));
      auto* Out = static_cast<wchar_t*>(GlobalLock(Data));
      for (std::size_t I = 0; I < Size; ++I) {
        Out[I] = wchar_t(static_cast<unsigned char>(Text[I]));
      }
      Out[Size] = L'\0';
      GlobalUnlock(Data);
      SetClipboardData(CF_UNICODETEXT, Data);
      CloseClipboard();
    }
    FReady = true;
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
      if (Msg.message == WM_CLOSE) {
        break;
      }
      DispatchMessageW(&Msg);
    }
    DestroyWindow(FWindow);
  }

  HWND FWindow = nullptr;
  std::atomic<bool> FReady{false};
  std::thread FThread;
};

double PeakWorkingSetMB() {
  PROCESS_MEMORY_COUNTERS Counters{};
  Counters.cb = sizeof Counters;
  return GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters)
             ? double(Counters.PeakWorkingSetSize) / 1e6
             : 0;
}

bool Idle() {
  return !Application->Requests()->Busy();
}

struct TStep {
  double Seconds;
  double Block;
};

template <class F, class G> TStep Time(TWatchdog& Dog, F Step, G Done) {
  // A ping sent during the work before is answered and forgotten first.
  const auto Quiet = TClock::now() + std::chrono::milliseconds(50);
  WaitFor([&] { return TClock::now() >= Quiet; });
  Dog.Take();
  const auto Start = TClock::now();
  Step();
  WaitFor([&] { return Idle() && Done(); });
  Application->ProcessMessages();
  return {std::chrono::duration<double>(TClock::now() - Start).count(), Dog.Take()};
}

void Row(const char* Name, const TStep& Step) {
  std::printf("  %-26s %8.3f s   longest block %7.3f s  (goal < 0.100)\n", Name, Step.Seconds,
              Step.Block);
  std::fflush(stdout);
}

void Measure(TWatchdog& Dog, double MB) {
  const std::string Source = SourceOf(MB);
  const std::string Encoded = URLEncode(Source, true) + "\r\n";
  const std::string Decoded = URLDecode(Source) + "\r\n";
  std::printf("%.0f MB source, %.0f MB result\n", MB, double(Encoded.size()) / 1e6);

  // The reference: the same bytes put on the clipboard and read back.
  const auto RefStart = TClock::now();
  Clipboard()->SetAsText(Encoded);
  const bool RefRight = Clipboard()->AsText() == Encoded;
  const double Reference = std::chrono::duration<double>(TClock::now() - RefStart).count();

  HWND Box = Win32Handle(*Form1->abfEdit1);
  Form1->abfEdit1->SelectAll();
  {
    TOtherOwner Owner(Source);
    Row("paste", Time(
                     Dog, [&] { PostMessageW(Box, WM_PASTE, 0, 0); },
                     [&] { return GetWindowTextLengthW(Box) >= int(Source.size()); }));
  }
  const TStep Encode = Time(
      Dog, [] { Form1->Panel1Click(Form1->Panel1); }, [] { return true; });
  const bool EncodeRight = Clipboard()->AsText() == Encoded;
  Row("Encode -> on clipboard", Encode);

  HWND Area = Win32Handle(*Form1->Memo1);
  Row("scroll result to the end", Time(
                                      Dog,
                                      [&] {
                                        SetFocus(Area);
                                        SendMessageW(Area, WM_KEYDOWN, VK_END, 0);
                                        PostMessageW(Area, WM_KEYDOWN, VK_NEXT, 0);
                                      },
                                      [] { return true; }));
  Row("Select All in the result",
      Time(
          Dog, [&] { SendMessageW(Area, EM_SETSEL, 0, -1); }, [] { return true; }));
  Row("click in the result",
      Time(
          Dog, [] { Form1->Memo1Click(Form1->Memo1); }, [] { return true; }));
  Row("License", Time(
                     Dog, [] { Form1->Panel3Click(Form1->Panel3); }, [] { return true; }));
  Row("About", Time(
                   Dog, [] { Form1->Panel5Click(Form1->Panel5); }, [] { return true; }));
  Form2->Hide();

  const TStep Decode = Time(
      Dog, [] { Form1->Panel2Click(Form1->Panel2); }, [] { return true; });
  const bool DecodeRight = Clipboard()->AsText() == Decoded;
  Row("Decode -> on clipboard", Decode);
  std::printf("  %-26s %8.0f MB (the benchmark's own copies and the clipboard's included)\n",
              "peak working set so far", PeakWorkingSetMB());
  // Decode's result, the program's own copy, pasted back into the source box.
  Form1->abfEdit1->SelectAll();
  Row("paste own result", Time(
                              Dog, [&] { PostMessageW(Box, WM_PASTE, 0, 0); },
                              [&] { return GetWindowTextLengthW(Box) != int(Source.size()); }));
  std::printf("  %-26s %8.3f s   (Encode/Decode goal: < 2x this)\n", "clipboard round trip",
              Reference);
  std::printf("  results %s\n", EncodeRight && DecodeRight && RefRight ? "right" : "WRONG");
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<double> Sizes;
  for (int I = 1; I < argc; ++I) {
    Sizes.push_back(std::atof(argv[I]));
  }
  if (Sizes.empty()) {
    Sizes = {10, 100};
  }
  InitializeModules();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Form1->Show();
  Application->ProcessMessages();
  {
    TWatchdog Dog(Win32Handle(*Form1));
    for (const double MB : Sizes) {
      Measure(Dog, MB);
    }
  }
  std::printf("peak working set %.0f MB (goal < 500 MB with 100 MB)\n", PeakWorkingSetMB());
  Application->DestroyForms();
  FinalizeModules();
  return 0;
}
