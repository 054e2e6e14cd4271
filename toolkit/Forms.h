#pragma once
// Forms (top-level windows) and the application object.

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "toolkit/Canvas.h"
#include "toolkit/Controls.h"
#include "toolkit/Requests.h"
#include "toolkit/WinApi.h"

class TCustomForm : public TWinControl {
public:
  // The standard sizeable frame: the outer size of a form less this is its
  // client size (465 x 181 leaves 457 x 154).
  static constexpr int FrameWidth = 8;
  static constexpr int FrameHeight = 27;

  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int Value) { SetWidth(Value + FrameWidth); }
  void SetClientHeight(int Value) { SetHeight(Value + FrameHeight); }

  // Valid while OnPaint runs; draws nothing at other times.
  TCanvas* Canvas() { return &FCanvas; }
  HWND Handle() { return reinterpret_cast<HWND>(static_cast<TWinControl*>(this)); }

  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;

  // The main form ends the program; any other form is hidden.
  void Close();
  // Escape closes the form as its close box does.
  bool CloseOnEscape() const { return FCloseOnEscape; }
  void SetCloseOnEscape(bool Value) { FCloseOnEscape = Value; }
  // Repaints the whole client area, background erased first.
  void Invalidate();

  // Whether the window is on the screen: visible, and not taken off it
  // along with a minimised main form. The backend shows what this says.
  bool OnScreen() const { return Visible() && !FHiddenWithMain; }
  void SetHiddenWithMain(bool Value);

  IFormImpl* FormImpl() const { return static_cast<IFormImpl*>(Impl()); }

  // A form made by the application after its main form waits with its
  // native window and its controls' until it is first shown or they are
  // first asked for: start-up does not pay for windows it does not show.
  // The neutral classes keep the state meanwhile.
  bool ImplsWaiting() const { return FImplsWaiting; }
  bool BuildingImpls() const { return FBuildingImpls; }
  // Makes the waiting backend objects, the form's first, each told the
  // state its control took.
  void BuildImpls();
  void SetVisible(bool Value) override;

  // From the backend. DoPaint attaches Painter to Canvas for the length of
  // OnPaint; all run their handlers safely.
  void DoPaint(ICanvasImpl& Painter);
  void DoResize();
  void DoClose();
  // The form's window was minimised or restored by the user.
  void DoMinimized(bool Minimized);
  // A key pressed while the form is active, before the focused control
  // sees it. Escape closes a form that closes on it; a shortcut presses the
  // first control that has it and is shown. Says whether the key was taken.
  bool DoShortCut(TShortCut Key);

private:
  TCanvas FCanvas;
  bool FImplsWaiting = false;
  bool FBuildingImpls = false;
  bool FHiddenWithMain = false;
  bool FCloseOnEscape = false;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};

// Shows an error box: title, message, error icon, OK. Tests replace it to
// answer the box; the default asks the backend for a modal box.
using TErrorBoxHook = std::function<void(const std::string& Title, const std::string& Text)>;
// Installs Hook (nullptr restores the default) and returns the previous one.
TErrorBoxHook SetErrorBoxHook(TErrorBoxHook Hook);

// The application object owns the forms and runs the event loop. The first
// form created through it is the main form for the program's lifetime.
class TApplication : public TComponent {
public:
  // ProgramName is the program file's name; it gives the default title.
  explicit TApplication(const std::string& ProgramName);
  ~TApplication() override;

  void Initialize() {}

  // Creates a form owned by the application. Reference is set before the
  // form's construction begins and emptied if the construction fails.
  template <class T> void CreateForm(T*& Reference) {
    void* Memory = ::operator new(sizeof(T));
    Reference = static_cast<T*>(Memory);
    try {
      new (Memory) T(this);
    } catch (...) {
      Reference = nullptr;
      ::operator delete(Memory);
      throw;
    }
    FormCreated(Reference);
  }

  TCustomForm* MainForm() const { return FMainForm; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string Value) { FTitle = std::move(Value); }
  // The icon of every window and of the application: an ICO file's bytes.
  void SetIcon(std::span<const std::uint8_t> IcoFile);

  // Shows the main form and dispatches messages until it closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();
  // The user's session is ending and the system ends the process once the
  // backend returns: Terminate, then the orderly shutdown that would follow
  // Run, which OnEndSession does (by default DestroyForms).
  void EndSession();
  std::function<void()> OnEndSession;

  // Hides every form, then frees the owned forms, the last created first.
  void DestroyForms();

  // The default exception handler: EAbort is dropped, anything else is
  // shown in the error box titled with Title.
  void HandleException(std::exception_ptr Error);

  // Minimising the main form takes the other shown forms off the screen;
  // restoring it brings them back.
  void MainFormMinimized(bool Minimized);

  IApplicationImpl* Impl() const { return FImpl.get(); }
  // Work that runs off the event loop, in the order it was asked for.
  TRequests* Requests();

private:
  void FormCreated(TCustomForm* Form);

  std::unique_ptr<IApplicationImpl> FImpl;
  std::unique_ptr<TRequests> FRequests;
  TCustomForm* FMainForm = nullptr;
  std::string FTitle;
  bool FTerminated = false;
};

// The one application object; created by the toolkit's start-up and freed by
// its shutdown.
extern TApplication* Application;
void FormsInitialization(const std::string& ProgramName);
void FormsFinalization();
