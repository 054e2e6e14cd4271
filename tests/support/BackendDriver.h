#pragma once
// Drives a real backend the way a user and the system would, in neutral
// terms, so that the backend contract tests are written once and run
// against every backend: each backend's test support defines Driver().

#include <string>

#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"
#include "toolkit/Picture.h"

class IBackendDriver {
public:
  virtual ~IBackendDriver() = default;

  // Shows Form and waits until it is the active window; false when it does
  // not become active.
  virtual bool ShowActive(TCustomForm& Form) = 0;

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

  // Keys typed into Control, which takes the focus first (printable ASCII).
  virtual void TypeText(TWinControl& Control, const std::string& Text) = 0;
  // What Control's native text shows, read from the native side, as UTF-8
  // with lines joined by CR LF.
  virtual std::string ReadText(TWinControl& Control) = 0;

  // The form's client area as shown on the screen, once the paints that
  // wait have been delivered; RGB colours.
  virtual TBitmap GrabPixels(TCustomForm& Form) = 0;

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
