// A paste of text that another owner renders on request: it lands, the
// characters typed after Ctrl+V land after it, and an owner that never
// renders ends in no paste while the window keeps answering. The owner is a
// window of another thread, as another program's would be.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Access.h"

namespace {

using Win32PasteTest = ContractFixture;

// Owns the clipboard from a thread of its own with delayed rendering. Asked
// for its text, it first waits (up to two seconds) for the window's loop to
// take a posted message, which only a loop that is not waiting on the
// owner does; then renders Text (or, when Render is false, hangs).
class TDelayedOwner {
public:
  TDelayedOwner(std::u16string Text, bool Render)
      : FText(std::move(Text)), FRender(Render), FThread([this] { Run(); }) {
    while (!FOwning) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~TDelayedOwner() {
    PostMessageW(FWindow, WM_CLOSE, 0, 0);
    FThread.join();
  }

  // The window's loop took a posted message.
  void Turned() { FTurned = true; }
  // Whether the window's loop waited on the rendering.
  bool LoopWaited() const { return FLoopWaited; }

private:
  static LRESULT CALLBACK Proc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TDelayedOwner*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Msg == WM_RENDERFORMAT && Self != nullptr) {
      for (int I = 0; I < 200 && !Self->FTurned; ++I) {
        Sleep(10);
      }
      Self->FLoopWaited = !Self->FTurned;
      if (!Self->FRender) {
        // An owner that hangs: it answers nothing for long.
        Sleep(5000);
        return 0;
      }
      HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, (Self->FText.size() + 1) * sizeof(char16_t));
      auto* Out = static_cast<char16_t*>(GlobalLock(Data));
      std::copy(Self->FText.begin(), Self->FText.end(), Out);
      Out[Self->FText.size()] = u'\0';
      GlobalUnlock(Data);
      SetClipboardData(CF_UNICODETEXT, Data);
      return 0;
    }
    if (Msg == WM_CLOSE) {
      DestroyWindow(Window);
      return 0;
    }
    if (Msg == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(Window, Msg, WParam, LParam);
  }

  void Run() {
    WNDCLASSW Class{};
    Class.lpfnWndProc = Proc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"VelloranTestDelayedOwner";
    RegisterClassW(&Class);
    FWindow = CreateWindowExW(0, Class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              Class.hInstance, nullptr);
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (OpenClipboard(FWindow)) {
      EmptyClipboard();
      SetClipboardData(CF_UNICODETEXT, nullptr);
      CloseClipboard();
    }
    FOwning = true;
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
      DispatchMessageW(&Msg);
    }
  }

  std::u16string FText;
  bool FRender;
  std::atomic<bool> FTurned{false};
  std::atomic<bool> FLoopWaited{false};
  HWND FWindow = nullptr;
  std::atomic<bool> FOwning{false};
  std::thread FThread;
};

// Ctrl+V, then the characters, as the keyboard would post them.
void PasteThenType(TEdit& Edit, const char* Typed) {
  HWND Box = Win32Handle(Edit);
  BYTE Keys[256]{};
  GetKeyboardState(Keys);
  BYTE Pressed[256];
  std::copy(std::begin(Keys), std::end(Keys), std::begin(Pressed));
  Pressed[VK_CONTROL] = 0x80;
  SetKeyboardState(Pressed);
  PostMessageW(Box, WM_KEYDOWN, 'V', 1);
  // The loop reads the keyboard's state when it takes the message.
  Driver().PumpMessages(0);
  SetKeyboardState(Keys);
  for (const char* C = Typed; *C != '\0'; ++C) {
    PostMessageW(Box, WM_CHAR, WPARAM(*C), 1);
  }
}

// The owner's text lands before the keys typed after Ctrl+V; an owner that
// never renders ends, after the wait, in the typed keys and no paste. The
// loop never waits on the owner.
TEST_F(Win32PasteTest, AnotherOwnersTextLandsBeforeTheKeysTypedAfterItOrNotAtAll) {
  struct Row {
    const char* Name;
    const char* Before;
    bool Render;
    const char* Typed;
    const char* After;
  };
  const Row Rows[] = {
      {"renders", "", true, "!?", "pasted \xC3\xA9!?"},
      {"never renders", "kept", false, "!", "kept!"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TForm& Form = NewForm();
    auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
    Edit.SetText(R.Before);
    ASSERT_TRUE(Drive().ShowActive(Form));
    Edit.SetFocus();
    SendMessageW(Win32Handle(Edit), EM_SETSEL, 100, 100);

    TDelayedOwner Owner(u"pasted \u00e9", R.Render);
    PasteThenType(Edit, R.Typed);
    Drive().Post([&] { Owner.Turned(); });
    for (int I = 0; I < 1000 && Drive().ReadText(Edit) != R.After; ++I) {
      Drive().PumpMessages(10);
    }
    EXPECT_EQ(Drive().ReadText(Edit), R.After);
    EXPECT_FALSE(Owner.LoopWaited());
  }
}

// The program's own copy of megabytes, a result area's that the clipboard
// renders on request, is made into characters on the side and lands before
// the keys typed after it.
TEST_F(Win32PasteTest, TheProgramsOwnLongCopyLandsBeforeTheKeysTypedAfterIt) {
  TForm& Form = NewForm();
  auto& Memo = Add<TMemo>(Form, 5, 30, 446, 100);
  auto& Edit = Add<TEdit>(Form, 5, 5, 446, 21);
  ASSERT_TRUE(Drive().ShowActive(Form));
  std::string Long;
  while (Long.size() < 3'000'000) {
    Long += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80/" + std::to_string(Long.size());
  }
  TLineReplacement Line = Memo.Lines()->Prepare(0);
  Line.Fill(Long);
  Memo.Lines()->Put(Line);
  Memo.SelectAll();
  Memo.CopyToClipboard();
  Edit.SetFocus();

  PasteThenType(Edit, "#");
  const std::string Expected = Long + "#";
  for (int I = 0; I < 1000 && Drive().ReadText(Edit).size() != Expected.size(); ++I) {
    Drive().PumpMessages(10);
  }
  EXPECT_TRUE(Drive().ReadText(Edit) == Expected) << Drive().ReadText(Edit).substr(0, 40);
}

} // namespace
