/*
 * Backs edit controls with a native EDIT child, subclassed through Attach. The parent's Message
 * asks ControlColors for its text, background and brush. ApplyAppearance rebuilds the brush and
 * font and sets read-only and border. Message lets the control handle each message first and only
 * then reports mouse buttons to the neutral control.
 */
#include "toolkit/win32/Win32EditBase.h"

// The window starts parked on the application window, with a client edge.
TWin32EditBase::TWin32EditBase(TCustomEdit& Edit, DWORD Style) : TWin32Control(Edit), FEdit(Edit) {
  Attach(CreateChild(L"EDIT", Style, WS_EX_CLIENTEDGE));
  // No length limit: the default stops typing at 30,000 characters.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

// Called from the parent's WM_CTLCOLOREDIT or WM_CTLCOLORSTATIC handling; FGround is the brush
// that ApplyAppearance made from the edit's colour.
HBRUSH TWin32EditBase::ControlColors(HDC Dc) {
  SetTextColor(Dc, ToColorRef(FEdit.Font()->Color()));
  SetBkColor(Dc, ToColorRef(FEdit.Color()));
  return FGround.Get();
}

LRESULT TWin32EditBase::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
  const LRESULT Result = TWin32Control::Message(Msg, WParam, LParam);
  // After the control: a handler then sees the caret and selection that the
  // press made.
  ForwardMouse(Msg, WParam, LParam);
  return Result;
}

void TWin32EditBase::ApplyAppearance() {
  FGround.Reset(CreateSolidBrush(ToColorRef(FEdit.Color())));
  ApplyFont();
  // A nonzero WParam makes the control read-only and a zero one editable.
  SendMessageW(Handle(), EM_SETREADONLY, FEdit.ReadOnly(), 0);
  const LONG_PTR ExStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  const LONG_PTR Wanted = FEdit.BorderStyle() == bsSingle ? (ExStyle | WS_EX_CLIENTEDGE)
                                                          : (ExStyle & ~LONG_PTR(WS_EX_CLIENTEDGE));
  if (Wanted != ExStyle) {
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, Wanted);
    // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the border change shows.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TWin32EditBase::SetStyleBits(DWORD Bits, bool On) {
  const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  const LONG_PTR Wanted = On ? (Style | LONG_PTR(Bits)) : (Style & ~LONG_PTR(Bits));
  if (Wanted != Style) {
    SetWindowLongPtrW(Handle(), GWL_STYLE, Wanted);
    // Without SWP_FRAMECHANGED, style bits that affect the frame would not take effect.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

void TWin32EditBase::SelectAllChars() {
  // Start 0 and end -1 select all the text.
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

std::wstring TWin32EditBase::SelectedChars() const {
  DWORD Start = 0;
  DWORD End = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start),
               reinterpret_cast<LPARAM>(&End));
  const std::wstring All = Chars();
  // Empty when nothing is selected or the start lies past the text. Example: Start 2 and End 5 in
  // "abcdefg" give "cde".
  if (Start >= End || Start >= All.size()) {
    return {};
  }
  return All.substr(Start, End - Start);
}
