#pragma once
// A form: a top-level window owned by the hidden application window, whose
// client area (the controls' space) is painted by the form's OnPaint.

#include "toolkit/Backend.h"
#include "toolkit/win32/Win32Control.h"

class TCustomForm;

class TWin32Form : public IFormImpl, public TWin32Control {
public:
  explicit TWin32Form(TCustomForm& Form);
  ~TWin32Form() override;

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override;
  bool Focused() const override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void InvalidateClient(bool Erase) override;
  void BringToFront() override;
  bool TakesFocus() const override { return false; }

  int Dpi() const override { return FDpi; }
  void TabOrderChanged() override;
  // A control's place, size or visibility changed: scroll bars follow.
  void ControlsChanged() override;
  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // Whether Handle is a form's window (the message loop's dialog keys).
  static bool IsForm(HWND Handle);
  // Sets the icons of every form window made from now on and of those that
  // exist.
  static void SetIcons(HICON Big, HICON Small);

protected:
  void ApplyAppearance() override;
  void ApplyBounds() override;
  void ApplyVisible() override;
  void ApplyParent() override {}

private:
  void Paint();
  // Stacks the children in tab order, which Windows tabs through.
  void ApplyTabOrder();
  // Moved to a monitor of another resolution (or its resolution changed):
  // the client area and every control scale to it.
  void ChangeDpi(int Dpi, const RECT& Suggested);
  // Shows the scroll bars that the controls' extent needs.
  void Layout();
  // The area inside the frame, scroll bars included, in device pixels.
  SIZE AreaSize() const;
  // What the frame (caption, borders, scroll bars aside) adds to the client
  // area.
  SIZE FrameSize() const;
  void Scroll(int Bar, int Request);
  void Resized();
  void ReportSize();
  void RestoreFocus();
  void ActivateNextForm();

  TCustomForm& FForm;
  int FDpi;
  SIZE FReportedSize{-1, -1};
  HWND FLastFocus = nullptr;
  bool FApplyingBounds = false;
  bool FInLayout = false;
  bool FMinimized = false;
  bool FOffWithMain = false;
  bool FErasePending = true;
  bool FNoErasePending = false;
};
