#pragma once
// Drives a real backend the way a user and the system would, in neutral
// terms, so that the backend contract tests are written once and run
// against every backend: each backend's test support defines Driver().

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"
#include "toolkit/Picture.h"
#include "toolkit/ShortCuts.h"

// A timer as the system runs it.
struct TNativeTimer {
  bool Running = false;
  unsigned Interval = 0; // ms
  int Left = -1;         // ms until the next tick; -1 when not running
};

class IBackendDriver {
public:
  virtual ~IBackendDriver() = default;

  // Shows Form and waits until it is the active window; false when it does
  // not become active.
  bool ShowActive(TCustomForm& Form) {
    Form.Show();
    return WaitUntilActive(Form);
  }
  // Waits until Form's window is the active one; false when it does not
  // become active.
  virtual bool WaitUntilActive(TCustomForm& Form) = 0;
  // Whether Form's window is the active one now.
  virtual bool IsActive(TCustomForm& Form) = 0;
  // Activates Form's window as a click on its title bar does.
  virtual void Activate(TCustomForm& Form) = 0;
  // Whether the control's window is on the screen (its parents shown too).
  virtual bool IsShown(TControl& Control) = 0;
  // The native window's identity: another number once it is re-created.
  virtual std::uintptr_t WindowId(TCustomForm& Form) = 0;
  // The user drags the frame until the window's inside (client area and
  // any scroll bars) is Width x Height.
  virtual void ResizeInside(TCustomForm& Form, int Width, int Height) = 0;
  // The user clicks the window's close box.
  virtual void CloseBox(TCustomForm& Form) = 0;
  // The sizes (square, in pixels) of the icon that the window shows.
  virtual std::vector<int> IconSizes(TCustomForm& Form) = 0;
  // Calls Done when the control's native window is destroyed.
  virtual void WhenDestroyed(TControl& Control, std::function<void()> Done) = 0;
  // How many of the program's top-level windows exist, hidden or not.
  virtual int WindowCount() = 0;

  // Mouse input at (X, Y) in Control's coordinates. A press captures the
  // mouse: the release goes to the same control wherever it happens.
  virtual void PressAt(TControl& Control, int X, int Y, TMouseButton Button) = 0;
  virtual void ReleaseAt(TControl& Control, int X, int Y, TMouseButton Button) = 0;
  void ClickAt(TControl& Control, int X, int Y, TMouseButton Button = mbLeft) {
    PressAt(Control, X, Y, Button);
    ReleaseAt(Control, X, Y, Button);
  }
  // Two left clicks in quick succession: the second press is a double
  // click.
  virtual void DoubleClickAt(TControl& Control, int X, int Y) = 0;

  // Keys typed into Control, which takes the focus first: one character
  // per key, from UTF-8.
  virtual void TypeText(TWinControl& Control, const std::string& Text) = 0;
  // A key, with the modifiers that Key holds (scAlt...), pressed and
  // released while Control has the focus; goes where the system sends it.
  virtual void PressKey(TWinControl& Control, TShortCut Key) = 0;
  // What Control's native text shows, read from the native side, as UTF-8
  // with lines joined by CR LF.
  virtual std::string ReadText(TWinControl& Control) = 0;
  // How many rows line Line (0-based, between line breaks) of Control's
  // text takes on the screen, as wrapped.
  virtual int RowsOfLine(TWinControl& Control, int Line) = 0;
  // The middle of the left edge of the character at Pos (UTF-16 units) of
  // a one-line edit box, in the box's coordinates as PressAt takes them.
  virtual TPoint CharPoint(TWinControl& Control, int Pos) = 0;
  // The selection of a one-line edit box, start and end in UTF-16 units.
  virtual std::pair<int, int> SelectionOf(TWinControl& Control) = 0;
  // The system clipboard's text, as UTF-8.
  virtual std::string ReadClipboard() = 0;

  // The timer as the system runs it, and one tick delivered the way the
  // system delivers it.
  virtual TNativeTimer NativeTimer(TTimer& Timer) = 0;
  virtual void Tick(TTimer& Timer) = 0;

  // The form's client area as shown on the screen, once the paints that
  // wait have been delivered; RGB colours.
  virtual TBitmap GrabPixels(TCustomForm& Form) = 0;

  // Calls Act from the event loop, once it delivers messages.
  virtual void Post(std::function<void()> Act) = 0;
  // The user's session ends: the system asks the program's windows to
  // end, and ends the process once they have answered.
  virtual void EndSession() = 0;

  // Delivers messages for about Ms milliseconds (at least once).
  virtual void PumpMessages(unsigned Ms) = 0;
  // Delivers messages until Done says so or TimeoutMs has passed; returns
  // Done's last answer.
  template <class F> bool PumpUntil(F Done, unsigned TimeoutMs = 5000) {
    for (unsigned Waited = 0; !Done(); Waited += 10) {
      if (Waited >= TimeoutMs) {
        return false;
      }
      PumpMessages(10);
    }
    return true;
  }
};

IBackendDriver& Driver();
