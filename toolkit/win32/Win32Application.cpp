// The application: the message loop (with the dialog keys of the forms),
// the error box and the program icon.

#include <cstdint>
#include <cstring>

#include "toolkit/Forms.h"
#include "toolkit/ShortCuts.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Dpi.h"
#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32Form.h"
#include "toolkit/win32/Win32InputHold.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// A key pressed in a form's window goes to the form's shortcuts (and
// Escape) before the focused control sees it; true when the form took it.
bool FormTakesKey(HWND Root, const MSG& Msg) {
  if ((Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) || Msg.wParam > 0xFF) {
    return false;
  }
  TWin32Control* Impl = TWin32Control::FromHandle(Root);
  auto* Form = Impl != nullptr ? dynamic_cast<TCustomForm*>(&Impl->Control()) : nullptr;
  if (Form == nullptr) {
    return false;
  }
  // Alt comes with the key itself; the other modifiers from the key state.
  const bool Alt = (HIWORD(Msg.lParam) & KF_ALTDOWN) != 0;
  return Form->DoShortCut(ShortCut(static_cast<std::uint8_t>(Msg.wParam), GetKeyState(VK_SHIFT) < 0,
                                   GetKeyState(VK_CONTROL) < 0, Alt));
}

// Shortcuts first; then Tab, Shift+Tab and the arrows move between the
// controls of a form.
void Dispatch(MSG& Msg) {
  if (TWin32InputHold::Keep(Msg)) {
    return;
  }
  HWND Root = Msg.hwnd != nullptr ? GetAncestor(Msg.hwnd, GA_ROOT) : nullptr;
  if (Root != nullptr && TWin32Form::IsForm(Root)) {
    if (FormTakesKey(Root, Msg) || IsDialogMessageW(Root, &Msg)) {
      return;
    }
  }
  TranslateMessage(&Msg);
  DispatchMessageW(&Msg);
}

// The image of an ICO file closest to Size pixels square (the larger
// first), as an icon of that size.
HICON IconOfSize(std::span<const std::uint8_t> Ico, int Size) {
  auto Word = [&](std::size_t At) { return unsigned(Ico[At] | (Ico[At + 1] << 8)); };
  auto DWord = [&](std::size_t At) { return Word(At) | (Word(At + 2) << 16); };
  if (Ico.size() < 6 || Word(0) != 0 || Word(2) != 1) {
    return nullptr;
  }
  const unsigned Count = Word(4);
  int Best = -1;
  int BestSide = 0;
  unsigned BestDepth = 0;
  for (unsigned I = 0; I < Count && 6 + 16 * (I + 1) <= Ico.size(); ++I) {
    const std::size_t Entry = 6 + 16 * I;
    const int Side = Ico[Entry] == 0 ? 256 : Ico[Entry];
    const unsigned Depth = Word(Entry + 6);
    const bool Better = Best < 0 || (Side >= Size && (BestSide < Size || Side < BestSide)) ||
                        (Side < Size && BestSide < Size && Side > BestSide) ||
                        (Side == BestSide && Depth > BestDepth);
    if (Better) {
      Best = int(I);
      BestSide = Side;
      BestDepth = Depth;
    }
  }
  if (Best < 0) {
    return nullptr;
  }
  const std::size_t Entry = 6 + 16 * std::size_t(Best);
  const std::size_t Bytes = DWord(Entry + 8);
  const std::size_t Offset = DWord(Entry + 12);
  if (Offset + Bytes > Ico.size()) {
    return nullptr;
  }
  // The image data is the resource format that CreateIconFromResourceEx
  // takes.
  auto* Data = const_cast<BYTE*>(Ico.data() + Offset);
  return CreateIconFromResourceEx(Data, DWORD(Bytes), TRUE, 0x00030000, Size, Size, 0);
}

// Set by Terminate; outlives the application, which may be gone by the time
// the loop looks.
bool LoopEnding = false;

class TWin32Application : public IApplicationImpl {
public:
  explicit TWin32Application(TApplication& Owner) : FOwner(Owner) {
    EnablePerMonitorDpi();
    // Made on this thread, so steps posted from workers run here.
    ApplicationWindow();
    TWin32InputHold::SetDispatch(Dispatch);
  }

  void Run() override {
    if (FOwner.Terminated()) {
      return;
    }
    LoopEnding = false;
    MSG Msg{};
    // Nothing of the application is read once a message has been handled:
    // the end of the session shuts the program down inside a message, and
    // the loop then runs on until the system ends the process.
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
      Dispatch(Msg);
      if (LoopEnding) {
        break;
      }
    }
  }
  // Wakes the loop, which then ends.
  void Terminate() override {
    LoopEnding = true;
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  }
  void ProcessMessages() override {
    MSG Msg{};
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      if (Msg.message == WM_QUIT) {
        PostQuitMessage(int(Msg.wParam));
        break;
      }
      Dispatch(Msg);
    }
  }

  void Post(std::function<void()> Step) override { PostToApplication(std::move(Step)); }
  void SetBusy(bool On) override { SetShowsBusyCursor(On); }

  void ShowErrorBox(const std::string& Title, const std::string& Text) override {
    MessageBoxW(GetActiveWindow(), ToWide(Text).c_str(), ToWide(Title).c_str(),
                MB_OK | MB_ICONERROR);
  }

  void SetIcon(std::span<const std::uint8_t> IcoFile) override {
    // Icons live as long as the process: forms made later take them too.
    HICON Big = IconOfSize(IcoFile, GetSystemMetrics(SM_CXICON));
    HICON Small = IconOfSize(IcoFile, GetSystemMetrics(SM_CXSMICON));
    if (Big != nullptr && Small != nullptr) {
      SendMessageW(ApplicationWindow(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Big));
      SendMessageW(ApplicationWindow(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Small));
      TWin32Form::SetIcons(Big, Small);
    }
  }

private:
  TApplication& FOwner;
};

} // namespace

std::unique_ptr<IApplicationImpl> CreateWin32Application(TApplication& Owner) {
  return std::make_unique<TWin32Application>(Owner);
}
