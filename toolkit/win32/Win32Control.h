#pragma once
// What every Win32 control implementation shares: its window, its place in
// the parent's window, geometry, visibility, stacking, tab stop, font and
// the messages that reach it.

#include <functional>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/win32/Win32Gdi.h"
#include "toolkit/win32/Windows.h"

class TControl;

class TWin32Control {
public:
  explicit TWin32Control(TControl& Control);
  virtual ~TWin32Control();
  TWin32Control(const TWin32Control&) = delete;
  TWin32Control& operator=(const TWin32Control&) = delete;

  TControl& Control() const { return FControl; }
  HWND Handle() const { return FHandle; }
  // Windowed controls lie above the graphic ones of the same parent.
  virtual bool Windowed() const { return true; }
  virtual bool TakesFocus() const { return true; }

  // The implementation behind a control, or behind one of our windows.
  static TWin32Control* Of(const TControl& Control);
  static TWin32Control* FromHandle(HWND Handle);

  // Told by the controls that a form holds (the form overrides these).
  virtual void TabOrderChanged() {}
  virtual void ControlsChanged() {}
  // WS_TABSTOP as the control's TabStop says: the dialog keys stop there.
  void ApplyTabStop();

  // Every message of the window.
  virtual LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam);
  // Colours of a native child control (WM_CTLCOLOR*): its brush, or null
  // for the default.
  virtual HBRUSH ControlColors(HDC) { return nullptr; }

protected:
  // Takes Handle as the control's window: a window of one of our classes,
  // or a native control whose messages are routed through Message first.
  void Attach(HWND Handle);
  LRESULT Default(UINT Msg, WPARAM WParam, LPARAM LParam);
  void HandleChange(TControlChange Change);
  virtual void ApplyAppearance() = 0;
  virtual void ApplyBounds();
  virtual void ApplyVisible();
  virtual void ApplyParent();
  // Gives the window the control's font.
  void ApplyFont();
  // Mouse messages to the neutral control's Do* entry points; true when
  // Msg was one.
  bool ForwardMouse(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The form's implementation that holds the control.
  TWin32Control* Holder() const;

public:
  // The resolution the control is shown at: its form's.
  virtual int Dpi() const;
  // Re-applies what depends on the resolution: place, size and font.
  virtual void DpiChanged();

protected:
  int ToDevice(int Layout) const;
  int ToLayout(int Device) const;

private:
  void Restack();
  static LRESULT CALLBACK NativeProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);

  TControl& FControl;
  HWND FHandle = nullptr;
  WNDPROC FNativeProc = nullptr;
  TGdiObject<HFONT> FFont;
  friend LRESULT CALLBACK VelloranWindowProc(HWND, UINT, WPARAM, LPARAM);
};

// The window procedure of our own window classes.
LRESULT CALLBACK VelloranWindowProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
// Registers (once) a window class of ours and returns its name.
const wchar_t* WindowClass(const wchar_t* Name, UINT Style, HBRUSH Background = nullptr);
// The hidden application window: owner of every form (so that only the main
// form has a taskbar button and no form owns another), parent of controls
// before they have one, owner of the clipboard.
HWND ApplicationWindow();
// Runs Step on the thread of the application window from its message loop;
// callable from any thread.
void PostToApplication(std::function<void()> Step);
// Whether the busy cursor shows over the program's windows.
bool ShowsBusyCursor();
void SetShowsBusyCursor(bool On);
// Creates a child window of class ClassName, parked on the application
// window until the control gets a parent.
HWND CreateChild(const wchar_t* ClassName, DWORD Style, DWORD ExStyle = 0);
// Our instance.
HINSTANCE Instance();
