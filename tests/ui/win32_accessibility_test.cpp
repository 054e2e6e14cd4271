// Both windows as a screen reader sees them through MSAA: a probe walks each
// window's child windows, asks each for its object (WM_GETOBJECT through
// AccessibleObjectFromWindow) and checks roles, names, values, keys and
// actions; a WinEvent hook checks that the announcements arrive.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <ole2.h>
#include <oleacc.h>

#include "tests/ui/WindowsFixture.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Accessible.h"
#include "toolkit/win32/Win32Control.h"

namespace {

constexpr DWORD LiveRegionChanged = 0x8019;

// The first call, with a null buffer, returns the number of UTF-8 bytes needed. The second fills a
// string of exactly that size. Empty input yields size 0 and an empty result.
std::string Utf8(const std::wstring& Text) {
  const int Size =
      WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0, nullptr, nullptr);
  std::string Result(std::size_t(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size, nullptr,
                      nullptr);
  return Result;
}

// One window's object, as a reader holds it.
class TProbe {
public:
  // Asks for the window's client object. On failure FObject stays null, Valid reports false, and
  // every getter returns -1 or empty text.
  explicit TProbe(HWND Window) {
    AccessibleObjectFromWindow(Window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&FObject));
  }
  // Releases the reference that AccessibleObjectFromWindow handed over. Copying is deleted, so
  // that reference is released only once.
  ~TProbe() {
    if (FObject != nullptr) {
      FObject->Release();
    }
  }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;

  bool Valid() const { return FObject != nullptr; }
  LONG Role() const { return Number(&IAccessible::get_accRole); }
  LONG State() const { return Number(&IAccessible::get_accState); }
  std::string Name() const { return Text(&IAccessible::get_accName); }
  std::wstring Value() const { return WideText(&IAccessible::get_accValue); }
  std::string Key() const { return Text(&IAccessible::get_accKeyboardShortcut); }
  std::string Action() const { return Text(&IAccessible::get_accDefaultAction); }
  // Returns E_FAIL when there is no object, else the object's own answer. A label answers
  // DISP_E_MEMBERNOTFOUND, as the status test expects.
  HRESULT Press() const {
    return FObject != nullptr ? FObject->accDoDefaultAction(Self()) : E_FAIL;
  }

private:
  // Every query is about the object itself, never a child, so all of them pass a VT_I4 variant
  // holding CHILDID_SELF.
  static VARIANT Self() {
    VARIANT Child{};
    Child.vt = VT_I4;
    Child.lVal = CHILDID_SELF;
    return Child;
  }
  // Returns -1 when the object is missing, the call fails, or the answer is not a VT_I4 integer.
  LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, VARIANT*)) const {
    VARIANT Out{};
    if (FObject == nullptr || FAILED((FObject->*Get)(Self(), &Out)) || Out.vt != VT_I4) {
      return -1;
    }
    return Out.lVal;
  }
  // The HRESULT is not checked; the result depends only on whether a BSTR came back. SysStringLen
  // bounds the copy, so embedded nulls are kept, and SysFreeString accepts null.
  std::wstring WideText(HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) const {
    BSTR Out = nullptr;
    if (FObject != nullptr) {
      (FObject->*Get)(Self(), &Out);
    }
    std::wstring Result = Out != nullptr ? std::wstring(Out, SysStringLen(Out)) : L"";
    SysFreeString(Out);
    return Result;
  }
  std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) const {
    return Utf8(WideText(Get));
  }

  IAccessible* FObject = nullptr;
};

// One recorded WinEvent. Defaulted equality lets std::find match on the event, window and object
// together.
struct TEvent {
  DWORD Event;
  HWND Window;
  LONG Object;
  bool operator==(const TEvent&) const = default;
};

// A function-local static, because the hook callback receives no context pointer. Tests clear it
// before a step so that only new events count.
std::vector<TEvent>& Events() {
  static std::vector<TEvent> Seen;
  return Seen;
}

// Keeps the event, window and object id; the child id, thread and time are dropped.
void CALLBACK Record(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG, DWORD, DWORD) {
  Events().push_back({Event, Window, Object});
}

class AccessibilityProbeTest : public WindowsTest {
protected:
  // Base setup runs first so the windows exist. COM is initialized for AccessibleObjectFromWindow.
  // The hook covers every event id, but only for this process, and runs out of context. Its
  // callbacks therefore arrive through this thread's message loop, which is why Arrives pumps
  // messages.
  void SetUp() override {
    WindowsTest::SetUp();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    FHook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(FHook, nullptr);
  }
  // Unhooking comes before the list is cleared, so no event lands in the next test.
  void TearDown() override {
    UnhookWinEvent(FHook);
    Events().clear();
    WindowsTest::TearDown();
  }

  static bool Seen(DWORD Event, HWND Window, LONG Object) {
    const auto& Seen = Events();
    return std::find(Seen.begin(), Seen.end(), TEvent{Event, Window, Object}) != Seen.end();
  }
  // Waits for Event from Window's Object.
  static bool Arrives(DWORD Event, HWND Window, LONG Object = OBJID_CLIENT) {
    // Events are recorded only while messages are pumped, so this pumps until the matching event
    // appears or the 2000 limit passes.
    return Drive().PumpUntil([&] { return Seen(Event, Window, Object); }, 2000);
  }

  // Every child window of Form that answers with an object of its own, by
  // window.
  static std::map<HWND, bool> Walk(TCustomForm& Form) {
    // EnumChildWindows visits every descendant window, not only direct children. A value of false
    // marks a window that gave no object or only the system's client.
    std::map<HWND, bool> Found;
    EnumChildWindows(
        Win32Handle(Form),
        [](HWND Child, LPARAM Out) {
          // A probe is made for each child and released when the callback returns.
          TProbe Probe(Child);
          // Windows' own object for a window of a class it does not know is
          // a "client"; ours never are.
          (*reinterpret_cast<std::map<HWND, bool>*>(Out))[Child] =
              Probe.Valid() && Probe.Role() != ROLE_SYSTEM_CLIENT;
          // TRUE keeps the enumeration going.
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
  }

  HWINEVENTHOOK FHook = nullptr;
};

// The About window is shown first so that its child windows exist to walk. The minimum of five
// children keeps an empty walk from passing.
TEST_F(AccessibilityProbeTest, EveryControlOfBothWindowsAnswersWithItsOwnObject) {
  Form2->Show();
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  for (TCustomForm* Form : {static_cast<TCustomForm*>(Form1), static_cast<TCustomForm*>(Form2)}) {
    const auto Found = Walk(*Form);
    EXPECT_GE(Found.size(), 5u);
    for (const auto& [Window, Ours] : Found) {
      // Any window without its own object is reported by its control's name.
      EXPECT_TRUE(Ours) << TWin32Control::FromHandle(Window)->Control().Name();
    }
  }
}

TEST_F(AccessibilityProbeTest, PanelsAreButtonsWithTheirCaptionsKeysAndPressAction) {
  const struct {
    TControl* Control;
    const char* Name;
    const char* Key;
  } Rows[] = {{Form1->Panel1, "Encode", "Alt+E"},
              {Form1->Panel2, "Decode", "Alt+D"},
              {Form1->Panel3, "License", "Alt+L"},
              {Form1->Panel5, "About", "Alt+A"}};
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TProbe Probe(Win32Handle(*Row.Control));
    ASSERT_TRUE(Probe.Valid());
    EXPECT_EQ(Probe.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(Probe.Name(), Row.Name);
    EXPECT_EQ(Probe.Key(), Row.Key);
    EXPECT_EQ(Probe.Action(), "Press");
    // Both bits must be clear: the panel is neither focusable nor invisible.
    EXPECT_EQ(Probe.State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE), 0);
  }
}

TEST_F(AccessibilityProbeTest, PressEncodesAndTheStatusLineIsNamedAndAnnounced) {
  HWND StatusWindow = Win32Handle(*Form1->Label1);
  TProbe Status(StatusWindow);
  ASSERT_TRUE(Status.Valid());
  EXPECT_EQ(Status.Role(), ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(Status.Name(), "");
  EXPECT_EQ(Status.Action(), "");
  // A static label has no default action, so pressing it reports member-not-found.
  EXPECT_EQ(Status.Press(), DISP_E_MEMBERNOTFOUND);

  // The temporary probe is released right after the press. WaitWhileBusy lets the action finish
  // before the clipboard is read.
  EXPECT_EQ(TProbe(Win32Handle(*Form1->Panel1)).Press(), S_OK);
  WaitWhileBusy();
  EXPECT_EQ(Clipboard()->AsText(), "Source+URL\r\n");
  EXPECT_EQ(Status.Name(), StatusText);
  // Readers announce the new message only if both a name change and a live-region event arrive for
  // the status window.
  EXPECT_TRUE(Arrives(EVENT_OBJECT_NAMECHANGE, StatusWindow));
  EXPECT_TRUE(Arrives(LiveRegionChanged, StatusWindow));

  // The message goes: announced again, once.
  Events().clear();
  // Clearing the message through the timer handler must raise the same pair of events again.
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_EQ(Status.Name(), "");
  EXPECT_TRUE(Arrives(EVENT_OBJECT_NAMECHANGE, StatusWindow));
  EXPECT_TRUE(Arrives(LiveRegionChanged, StatusWindow));
  Events().clear();
  // The caption is already empty, so setting it again must raise no name change. Pumping for 200
  // gives any stray event time to arrive.
  Form1->Label1->SetCaption("");
  Drive().PumpMessages(200);
  EXPECT_FALSE(Seen(EVENT_OBJECT_NAMECHANGE, StatusWindow, OBJID_CLIENT));
}

TEST_F(AccessibilityProbeTest, TextViewsAreEditableTextNamedWithTheirTextAsValue) {
  Form2->Show();
  ASSERT_TRUE(Drive().WaitUntilActive(*Form2));
  // Memo1 gets two lines and is made read-only, so its row is the one that expects the read-only
  // state bit.
  Form1->Memo1->SetText("line one\r\nline two");
  Form1->Memo1->SetReadOnly(true);
  const struct {
    TCustomEdit* Control;
    const char* Name;
    bool ReadOnly;
  } Rows[] = {{Form1->abfEdit1, "Source", false},
              {Form1->Memo1, "Result", true},
              {Form1->Memo2, "Terms of use", false},
              {Form2->Memo2, "", false},
              {Form2->Memo3, "", false},
              {Form2->Memo4, "", false}};
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Control->Name());
    TProbe Probe(Win32Handle(*Row.Control));
    ASSERT_TRUE(Probe.Valid());
    EXPECT_EQ(Probe.Role(), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Probe.Name(), Row.Name);
    EXPECT_FALSE(Row.Control->Text().empty());
    // The value is the full text. Converted back to UTF-8, it must equal the control's text byte
    // for byte.
    EXPECT_EQ(Utf8(Probe.Value()), Row.Control->Text());
    EXPECT_EQ((Probe.State() & STATE_SYSTEM_READONLY) != 0, Row.ReadOnly);
    EXPECT_NE(Probe.State() & STATE_SYSTEM_FOCUSABLE, 0);
    EXPECT_EQ(Probe.Action(), "");
  }
  EXPECT_EQ(Utf8(TProbe(Win32Handle(*Form2->Memo3)).Value()), "Velloran\r\n");
  // The About window's labels read as their captions.
  for (TLabel* Label : {Form2->Label1, Form2->Label2}) {
    SCOPED_TRACE(Label->Name());
    TProbe Probe(Win32Handle(*Label));
    EXPECT_EQ(Probe.Role(), ROLE_SYSTEM_STATICTEXT);
    EXPECT_FALSE(Label->Caption().empty());
    EXPECT_EQ(Probe.Name(), Label->Caption());
  }
  EXPECT_EQ(TProbe(Win32Handle(*Form2->Label1)).Name(), "Version 1.00  (December, 2005.)");
}

TEST_F(AccessibilityProbeTest, HugeTextsReadAsTheirBeginningAndAnEllipsis) {
  // Rows: exactly at the limit, the value is unchanged. Far past it, the value is the first Limit
  // characters plus U+2026. Limit-1 'a's followed by a four-byte character make Limit+1 UTF-16
  // units; cutting at Limit would split the surrogate pair, so the whole character is dropped,
  // leaving Limit-1 'a's and the ellipsis.
  const std::wstring Limit(AccessibleValueLimit, L'a');
  const struct {
    std::string Text;
    std::wstring Value;
  } Rows[] = {{std::string(AccessibleValueLimit, 'a'), Limit},
              {std::string(3'000'000, 'a'), Limit + L"\u2026"},
              // Never half of a character outside the first plane.
              {std::string(AccessibleValueLimit - 1, 'a') + "\xF0\x9F\x98\x80",
               Limit.substr(1) + L"\u2026"}};
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Text.size());
    Form1->Memo1->SetText(Row.Text);
    // Compared as wide strings, so the cut is checked in UTF-16 units.
    EXPECT_TRUE(TProbe(Win32Handle(*Form1->Memo1)).Value() == Row.Value);
  }
}

TEST_F(AccessibilityProbeTest, TypingMovingTheCaretAndSelectingAreAnnounced) {
  TCustomEdit& Edit = *Form1->abfEdit1;
  HWND Window = Win32Handle(Edit);
  Edit.SetFocus();
  // Typed keys go to the focused control, so the test waits until focus has really arrived.
  ASSERT_TRUE(Drive().PumpUntil([&] { return Edit.Focused(); }));
  // Clearing after the focus change drops its events, leaving only those caused by typing.
  Events().clear();
  Drive().TypeText(Edit, "x");
  EXPECT_TRUE(Arrives(EVENT_OBJECT_VALUECHANGE, Window));
  // Typing one character moves the caret, which must be announced on the caret object.
  EXPECT_TRUE(Arrives(EVENT_OBJECT_LOCATIONCHANGE, Window, OBJID_CARET));
  EXPECT_EQ(Utf8(TProbe(Window).Value()), Edit.Text());
  // Readers find the caret through the system's.
  GUITHREADINFO Thread{};
  Thread.cbSize = sizeof(Thread);
  // GetGUIThreadInfo names the window that owns the system caret; it must be the source box.
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &Thread));
  EXPECT_EQ(Thread.hwndCaret, Window);

  Events().clear();
  // EM_SETSEL with 0 and 3 selects the first three characters. The selection change and the caret
  // move must both be announced.
  SendMessageW(Window, EM_SETSEL, 0, 3);
  EXPECT_TRUE(Arrives(EVENT_OBJECT_TEXTSELECTIONCHANGED, Window));
  EXPECT_TRUE(Arrives(EVENT_OBJECT_LOCATIONCHANGE, Window, OBJID_CARET));
  EXPECT_EQ(Edit.SelText(), Edit.Text().substr(0, 3));
}

} // namespace
