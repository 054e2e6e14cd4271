/*
 * Answers screen readers' MSAA queries for controls and raises the WinEvents that tell readers of
 * changes. AnswerGetObject wraps a control's window in a TAccessible and marshals it with
 * LresultFromObject. Each getter of that object looks the control up again through the window
 * handle, so a reader that keeps the object after the control is gone gets RPC_E_DISCONNECTED. The
 * MSAA entry points are found by name on first use, and no object is handed out unless all of them
 * were found. The notification functions raise name, live-region, value, caret-location and
 * selection events; the caption one raises them only when the announced text changed.
 */
#include "toolkit/win32/Win32Accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <string>

#include "toolkit/Accessibility.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// Older headers lack it; Windows 8 and later raise it for live regions.
constexpr DWORD LiveRegionChanged = 0x8019;

// The libraries behind MSAA, loaded when a reader first asks.
struct TAccessLibraries {
  // Entry points found by name at run time; each stays null when its library or export is missing.
  decltype(&CoInitializeEx) CoInitializeEx = nullptr;
  decltype(&LresultFromObject) LresultFromObject = nullptr;
  decltype(&CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
  decltype(&SysAllocStringLen) SysAllocStringLen = nullptr;
  // AnswerGetObject checks this flag, so no TAccessible exists, and nothing calls through these
  // pointers, unless all four were found.
  bool Loaded = false;
};

// Stores the named export of Library in Function, converted to T through void*; Function is left
// null when the library does not load and set to null when the export is not found.
template <class T> void Find(T& Function, const wchar_t* Library, const char* Name) {
  if (HMODULE Module = LoadLibraryW(Library)) {
    Function = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
  }
}

const TAccessLibraries& Libraries() {
  // A function-local static: the lookups and the COM initialisation run once, on the first call,
  // and every later call returns the same result.
  static TAccessLibraries Found = [] {
    TAccessLibraries L;
    Find(L.CoInitializeEx, L"ole32.dll", "CoInitializeEx");
    Find(L.LresultFromObject, L"oleacc.dll", "LresultFromObject");
    Find(L.CreateStdAccessibleObject, L"oleacc.dll", "CreateStdAccessibleObject");
    Find(L.SysAllocStringLen, L"oleaut32.dll", "SysAllocStringLen");
    L.Loaded = L.CoInitializeEx != nullptr && L.LresultFromObject != nullptr &&
               L.CreateStdAccessibleObject != nullptr && L.SysAllocStringLen != nullptr;
    if (L.Loaded) {
      // Handing an object to another process marshals it through COM, which
      // this (the window's) thread must have joined.
      L.CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    return L;
  }();
  return Found;
}

// An empty answer is S_FALSE with a null BSTR; otherwise the reader receives a newly allocated
// BSTR, or E_OUTOFMEMORY when the allocation fails.
HRESULT ToBstr(const std::wstring& Text, BSTR* Out) {
  if (Out == nullptr) {
    return E_INVALIDARG;
  }
  *Out = nullptr;
  if (Text.empty()) {
    return S_FALSE;
  }
  *Out = Libraries().SysAllocStringLen(Text.data(), UINT(Text.size()));
  return *Out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// These objects have no children, so only the object itself can be addressed: any other child id,
// or a VARIANT that is not VT_I4, is rejected.
bool IsSelf(const VARIANT& Child) {
  return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

// StaticText and StatusLine share one role, and Pane, like any value the switch does not list,
// ends as ROLE_SYSTEM_PANE.
LONG RoleOf(TAccessibleRole Role) {
  switch (Role) {
  case TAccessibleRole::Button:
    return ROLE_SYSTEM_PUSHBUTTON;
  case TAccessibleRole::StaticText:
  case TAccessibleRole::StatusLine:
    return ROLE_SYSTEM_STATICTEXT;
  case TAccessibleRole::Alert:
    return ROLE_SYSTEM_ALERT;
  case TAccessibleRole::EditableText:
    return ROLE_SYSTEM_TEXT;
  case TAccessibleRole::Separator:
    return ROLE_SYSTEM_SEPARATOR;
  case TAccessibleRole::Window:
    return ROLE_SYSTEM_CLIENT;
  case TAccessibleRole::Pane:
    break;
  }
  return ROLE_SYSTEM_PANE;
}

// One control's object. It holds the window, not the control: a reader may
// keep it after the control is gone, and then learns that it is.
class TAccessible final : public IAccessible {
public:
  // Starts with one reference, which belongs to the creator; AnswerGetObject drops it once the
  // object is marshalled.
  explicit TAccessible(HWND Window) : FWindow(Window) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override {
    if (Out == nullptr) {
      return E_POINTER;
    }
    if (Iid == __uuidof(IUnknown) || Iid == __uuidof(IDispatch) || Iid == __uuidof(IAccessible)) {
      *Out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  // The count is changed with interlocked operations, and the object deletes itself when the last
  // reference is released.
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG Refs = InterlockedDecrement(&FRefs);
    if (Refs == 0) {
      delete this;
    }
    return ULONG(Refs);
  }

  // IDispatch: readers use the IAccessible methods themselves.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
    if (Parent == nullptr) {
      return E_POINTER;
    }
    // Windows' object for this window's frame, whose parent is the form.
    return Libraries().CreateStdAccessibleObject(FWindow, OBJID_WINDOW, __uuidof(IDispatch),
                                                 reinterpret_cast<void**>(Parent));
  }
  // No children: the whole control is reported as the object itself.
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** Child) override {
    *Child = nullptr;
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
    return Answer(Child, Name, [](const TControl& C) { return ToWide(AccessibleNameOf(C)); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
    // Only editable text has a value, read from the window rather than from the control; every
    // other role yields an empty string, which ToBstr turns into S_FALSE.
    return Answer(Child, Value, [this](const TControl& C) {
      return AccessibleRole(C) == TAccessibleRole::EditableText ? TextValue() : std::wstring();
    });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Text) override {
    return Answer(Child, Text, [](const TControl&) { return std::wstring(); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
    const TControl* Control = Checked(Child);
    if (Control == nullptr) {
      return Failure(Child);
    }
    Role->vt = VT_I4;
    Role->lVal = RoleOf(AccessibleRole(*Control));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
    const TControl* Control = Checked(Child);
    if (Control == nullptr) {
      return Failure(Child);
    }
    // Visibility and enabling come from the window. Edits add focusable, focused and read-only.
    // Button, pane and separator add nothing more, and the other roles are reported as read-only.
    LONG Bits = 0;
    if (!IsWindowVisible(FWindow)) {
      Bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!IsWindowEnabled(FWindow)) {
      Bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    const TAccessibleRole Role = AccessibleRole(*Control);
    if (Role == TAccessibleRole::EditableText) {
      Bits |= STATE_SYSTEM_FOCUSABLE;
      if (GetFocus() == FWindow) {
        Bits |= STATE_SYSTEM_FOCUSED;
      }
      // Requires that a control with the EditableText role be a TCustomEdit.
      if (static_cast<const TCustomEdit*>(Control)->ReadOnly()) {
        Bits |= STATE_SYSTEM_READONLY;
      }
    } else if (Role != TAccessibleRole::Button && Role != TAccessibleRole::Pane &&
               Role != TAccessibleRole::Separator) {
      Bits |= STATE_SYSTEM_READONLY;
    }
    State->vt = VT_I4;
    State->lVal = Bits;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
    return Answer(Child, Help, [](const TControl&) { return std::wstring(); });
  }
  // No help file: S_FALSE, with both outputs cleared.
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT, LONG* Topic) override {
    *File = nullptr;
    *Topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Key) override {
    return Answer(Child, Key, [](const TControl& C) { return ToWide(AccessibleKey(C)); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override {
    Focus->vt = VT_EMPTY;
    if (GetFocus() == FWindow) {
      Focus->vt = VT_I4;
      Focus->lVal = CHILDID_SELF;
    }
    return Focus->vt == VT_EMPTY ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override {
    Selection->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
    return Answer(Child, Action, [](const TControl& C) {
      return AccessiblePressable(C) ? ToWide(AccessiblePressName) : std::wstring();
    });
  }
  // Only taking focus is honoured, and only for edits; other flags or roles give S_FALSE and
  // change nothing.
  HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
    const TControl* Control = Checked(Child);
    if (Control == nullptr) {
      return Failure(Child);
    }
    if ((Flags & SELFLAG_TAKEFOCUS) && AccessibleRole(*Control) == TAccessibleRole::EditableText) {
      SetFocus(FWindow);
      return S_OK;
    }
    return S_FALSE;
  }
  // Screen coordinates of the whole window, frame included, as GetWindowRect gives them.
  HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                        VARIANT Child) override {
    if (Checked(Child) == nullptr) {
      return Failure(Child);
    }
    RECT Place{};
    GetWindowRect(FWindow, &Place);
    *Left = Place.left;
    *Top = Place.top;
    *Width = Place.right - Place.left;
    *Height = Place.bottom - Place.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* End) override {
    // Siblings are the form's to tell (Windows' object for it).
    End->vt = VT_EMPTY;
    return S_FALSE;
  }
  // X and Y are screen coordinates. A point inside the window rectangle hits the object itself,
  // and a point outside gives VT_EMPTY with S_FALSE.
  HRESULT STDMETHODCALLTYPE accHitTest(LONG X, LONG Y, VARIANT* Hit) override {
    RECT Place{};
    GetWindowRect(FWindow, &Place);
    Hit->vt = VT_EMPTY;
    if (PtInRect(&Place, POINT{X, Y})) {
      Hit->vt = VT_I4;
      Hit->lVal = CHILDID_SELF;
      return S_OK;
    }
    return S_FALSE;
  }
  // Presses only the controls for which get_accDefaultAction names an action, the ones
  // AccessiblePressable allows; any other control gets DISP_E_MEMBERNOTFOUND.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
    TControl* Control = Checked(Child);
    if (Control == nullptr) {
      return Failure(Child);
    }
    if (!AccessiblePressable(*Control)) {
      return DISP_E_MEMBERNOTFOUND;
    }
    Control->Press();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
  // The control, while its window lives and Child names the object itself.
  TControl* Checked(const VARIANT& Child) const {
    // The control is looked up through the handle on each call, so when FromHandle finds no
    // control for the window, every getter fails instead of reaching a deleted control.
    TWin32Control* Impl = IsSelf(Child) ? TWin32Control::FromHandle(FWindow) : nullptr;
    return Impl != nullptr ? &Impl->Control() : nullptr;
  }
  HRESULT Failure(const VARIANT& Child) const {
    // For the object itself, a missing control means its window is gone, so the reader is told it
    // is disconnected; any other child id is a bad argument.
    return IsSelf(Child) ? RPC_E_DISCONNECTED : E_INVALIDARG;
  }
  // Shared path for the string getters. It clears Out first, checks the child and the control,
  // then converts Text's result with ToBstr, so an empty string comes back as S_FALSE.
  template <class F> HRESULT Answer(const VARIANT& Child, BSTR* Out, F Text) const {
    if (Out == nullptr) {
      return E_POINTER;
    }
    *Out = nullptr;
    const TControl* Control = Checked(Child);
    if (Control == nullptr) {
      return Failure(Child);
    }
    return ToBstr(Text(*Control), Out);
  }
  // The text as EDIT gives it (CR LF line breaks), up to the limit.
  std::wstring TextValue() const {
    // The buffer holds Taken characters plus the terminator WM_GETTEXT writes, and the string is
    // cut to the count WM_GETTEXT returns. For example, with a limit of 4 and a 10-character text,
    // the buffer holds 5, WM_GETTEXT copies 4, and the ellipsis is appended after them.
    const auto Length = int(SendMessageW(FWindow, WM_GETTEXTLENGTH, 0, 0));
    const int Taken = std::min(Length, AccessibleValueLimit);
    std::wstring Text(std::size_t(Taken) + 1, L'\0');
    Text.resize(std::size_t(SendMessageW(FWindow, WM_GETTEXT, WPARAM(Text.size()),
                                         reinterpret_cast<LPARAM>(Text.data()))));
    if (Length > Taken) {
      // Never half of a surrogate pair.
      if (!Text.empty() && IS_HIGH_SURROGATE(Text.back())) {
        Text.pop_back();
      }
      // The ellipsis shows the reader that the value was cut short.
      Text += L'\u2026';
    }
    return Text;
  }

  HWND FWindow;
  LONG FRefs = 1;
};

// The captions last announced, per live control's window.
std::map<HWND, std::string>& Announced() {
  // Keyed by window handle; an entry holds the caption last sent to readers for that window.
  static std::map<HWND, std::string> Captions;
  return Captions;
}

} // namespace

// OBJID_CLIENT is negative, so LParam is narrowed to LONG before the comparison. Other object ids,
// controls with the Window role, and a failed library load return false and leave Result
// untouched.
bool AnswerGetObject(TWin32Control& Control, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  if (LONG(LParam) != OBJID_CLIENT ||
      AccessibleRole(Control.Control()) == TAccessibleRole::Window || !Libraries().Loaded) {
    return false;
  }
  auto* Object = new TAccessible(Control.Handle());
  // LresultFromObject keeps its own reference for the reader, so the creator's reference is
  // dropped at once; when marshalling fails, this Release deletes the object.
  Result = Libraries().LresultFromObject(__uuidof(IAccessible), WParam, Object);
  Object->Release();
  return true;
}

// A caption equal to the last one announced for the window raises nothing, so setting the same
// text again is not read out twice; operator[] adds an entry for a window the first time it is
// seen.
void AccessibleCaptionChanged(TWin32Control& Control) {
  const TControl& Neutral = Control.Control();
  if (!AccessibleLive(Neutral)) {
    return;
  }
  const std::string Name = AccessibleNameOf(Neutral);
  std::string& Told = Announced()[Control.Handle()];
  if (Told == Name) {
    return;
  }
  Told = Name;
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Control.Handle(), OBJID_CLIENT, CHILDID_SELF);
  NotifyWinEvent(LiveRegionChanged, Control.Handle(), OBJID_CLIENT, CHILDID_SELF);
}

// Readers that follow the event ask for the value again, which get_accValue reads from the window.
void AccessibleTextChanged(HWND Window) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Window, OBJID_CLIENT, CHILDID_SELF);
}

// The location event goes to OBJID_CARET, the system caret's object, and only for the focused
// window; the selection event goes to the client object in every case.
void AccessibleCaretMoved(HWND Window) {
  // The system caret's place (readers follow it) and the selection.
  if (GetFocus() == Window) {
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, Window, OBJID_CARET, CHILDID_SELF);
  }
  NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, Window, OBJID_CLIENT, CHILDID_SELF);
}
