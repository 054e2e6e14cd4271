#pragma once
// What the edit box and the text area share: a native EDIT control, its
// colours, font, border and read-only state, and the mouse reported to the
// neutral control after the control has handled it.

#include <string>

#include "toolkit/StdCtrls.h"
#include "toolkit/win32/Win32Control.h"
#include "toolkit/win32/Win32Text.h"

class TWin32EditBase : public TWin32Control {
public:
  TWin32EditBase(TCustomEdit& Edit, DWORD Style);

  HBRUSH ControlColors(HDC Dc) override;
  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

protected:
  void ApplyAppearance() override;
  // Sets or clears Bits of the window's style.
  void SetStyleBits(DWORD Bits, bool On);
  std::wstring Chars() const { return WindowText(Handle()); }
  void SelectAllChars();
  std::wstring SelectedChars() const;

private:
  TCustomEdit& FEdit;
  TGdiObject<HBRUSH> FGround;
};
