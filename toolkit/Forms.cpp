/*
 * Manages forms and the application object. A form made by the application once a main form exists
 * keeps its own and its controls' backend objects waiting until it is first shown or one of them
 * is asked for; BuildImpls then builds the form and each owned control in creation order. Backend
 * events for a form (paint, resize, close, minimize, shortcuts) run through SafeDispatch. The
 * application owns the forms as components, takes the first form FormCreated reports as the main
 * form, shows it in Run and enters the backend loop, and ends that loop when the main form closes.
 * FormsInitialization creates the global Application and FormsFinalization deletes it.
 */
#include "toolkit/Forms.h"

#include "toolkit/SysUtils.h"

TApplication* Application = nullptr;

namespace {
TErrorBoxHook& ErrorBoxHook() {
  // One hook for the whole program, created on first use.
  static TErrorBoxHook Hook;
  return Hook;
}
} // namespace

TErrorBoxHook SetErrorBoxHook(TErrorBoxHook Hook) {
  // The old hook is returned so that a caller can put it back later.
  TErrorBoxHook Previous = std::move(ErrorBoxHook());
  ErrorBoxHook() = std::move(Hook);
  return Previous;
}

namespace {
// Whether a form made with Owner waits with its native windows: one made
// by the application once the main form exists.
bool WaitsWithImpls(TComponent* Owner) {
  const auto* App = dynamic_cast<TApplication*>(Owner);
  // The main form itself is made while MainForm is still null, so it builds at once, as does any
  // form owned by something other than the application.
  return App != nullptr && App->MainForm() != nullptr;
}
} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // A form starts hidden and keeps its own font rather than a parent's.
  FVisible = false;
  FParentFont = false;
  // Set before MakeImpl, which asks this form's ImplsWaiting to decide whether to wait.
  FImplsWaiting = WaitsWithImpls(AOwner);
  MakeImpl([this] { return Backend().CreateForm(*this); });
  Changed(ccAppearance);
}

void TCustomForm::BuildImpls() {
  if (!FImplsWaiting) {
    return;
  }
  // Cleared first, so a call from inside the build returns at once.
  FImplsWaiting = false;
  FBuildingImpls = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } Done{FBuildingImpls};
  BuildImpl();
  // In creation order, each after its parent.
  for (int I = 0; I < ComponentCount(); ++I) {
    if (auto* Control = dynamic_cast<TControl*>(Components(I))) {
      // A control already built returns at once, and one whose parent comes later in the list
      // builds that parent first.
      Control->BuildImpl();
    }
  }
}

void TCustomForm::SetVisible(bool Value) {
  if (Value) {
    // Built before showing so that the objects exist when the visibility change is sent; hiding
    // never builds.
    BuildImpls();
  }
  TWinControl::SetVisible(Value);
}

TCustomForm::~TCustomForm() {
  // The controls go before the window that holds them.
  DestroyComponents();
}

int TCustomForm::ClientWidth() const {
  // Without the form's backend object, the outer size less the frame constants is used.
  return FormImpl() != nullptr ? FormImpl()->ClientWidth() : Width() - FrameWidth;
}

int TCustomForm::ClientHeight() const {
  return FormImpl() != nullptr ? FormImpl()->ClientHeight() : Height() - FrameHeight;
}

namespace {
// The application object that owns Form, if any.
TApplication* OwningApplication(const TCustomForm& Form) {
  return dynamic_cast<TApplication*>(Form.Owner());
}
} // namespace

void TCustomForm::Close() {
  TApplication* App = OwningApplication(*this);
  // Closing the main form ends the application; any other form is only hidden.
  if (App != nullptr && App->MainForm() == this) {
    App->Terminate();
  } else {
    Hide();
  }
}

void TCustomForm::Invalidate() {
  FormImpl()->InvalidateClient(true);
}

void TCustomForm::SetHiddenWithMain(bool Value) {
  if (Value != FHiddenWithMain) {
    FHiddenWithMain = Value;
    Changed(ccVisible);
  }
}

void TCustomForm::DoPaint(ICanvasImpl& Painter) {
  // The canvas is bound to Painter only for the handler's run and unbound afterwards.
  FCanvas.SetImpl(&Painter);
  SafeDispatch([this] {
    if (OnPaint) {
      OnPaint(this);
    }
  });
  FCanvas.SetImpl(nullptr);
}

void TCustomForm::DoResize() {
  SafeDispatch([this] {
    // Bottom-docked controls keep their height and span the client width.
    for (int I = 0; I < ControlCount(); ++I) {
      TControl* Control = Controls(I);
      if (Control->Align() == alBottom) {
        // A client area of 400 by 300 puts a 20-high control at 0,280 with width 400. Only direct
        // children are placed.
        Control->SetBounds(0, ClientHeight() - Control->Height(), ClientWidth(), Control->Height());
      }
    }
    if (OnResize) {
      OnResize(this);
    }
  });
}

void TCustomForm::DoClose() {
  SafeDispatch([this] { Close(); });
}

void TCustomForm::DoMinimized(bool Minimized) {
  SafeDispatch([this, Minimized] {
    TApplication* App = OwningApplication(*this);
    // Only the main form's minimizing hides or shows the other forms.
    if (App != nullptr && App->MainForm() == this) {
      App->MainFormMinimized(Minimized);
    }
  });
}

namespace {
// The first control under Parent, depth first in creation order, that has
// Key as its shortcut and is shown.
TControl* FindShortCut(const TWinControl& Parent, TShortCut Key) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    TControl* Control = Parent.Controls(I);
    // A hidden control is skipped together with all its children.
    if (!Control->Visible()) {
      continue;
    }
    if (Control->ShortCut() == Key) {
      return Control;
    }
    if (const auto* Win = dynamic_cast<const TWinControl*>(Control)) {
      if (TControl* Found = FindShortCut(*Win, Key)) {
        return Found;
      }
    }
  }
  return nullptr;
}
} // namespace

bool TCustomForm::DoShortCut(TShortCut Key) {
  if (Key == scNone) {
    return false;
  }
  // Escape closes the form before any control is searched, when CloseOnEscape is set.
  if (Key == VK_ESCAPE && FCloseOnEscape) {
    DoClose();
    return true;
  }
  TControl* Target = FindShortCut(*this, Key);
  if (Target == nullptr) {
    return false;
  }
  Target->Press();
  return true;
}

namespace {
std::string DefaultTitle(const std::string& ProgramName) {
  // With no slash, npos + 1 is 0 and the whole name is kept. "tools/viewer.app" gives "viewer",
  // and "a.b.c" gives "a.b"; Dot > 0 keeps a name that starts with its only dot, such as ".rc",
  // whole.
  std::string Title = ProgramName.substr(ProgramName.find_last_of('/') + 1);
  const std::size_t Dot = Title.find_last_of('.');
  if (Dot != std::string::npos && Dot > 0) {
    Title.erase(Dot);
  }
  return Title;
}
} // namespace

TApplication::TApplication(const std::string& ProgramName)
    : TComponent(nullptr), FTitle(DefaultTitle(ProgramName)) {
  FImpl = Backend().CreateApplication(*this, ProgramName);
}

TApplication::~TApplication() {
  // Forms go first, then the requests that act on them, then the backend object that both use.
  DestroyForms();
  FRequests.reset();
  FImpl.reset();
}

TRequests* TApplication::Requests() {
  if (!FRequests) {
    // Made on first use, on top of the backend object.
    FRequests = std::make_unique<TRequests>(*FImpl);
  }
  return FRequests.get();
}

void TApplication::FormCreated(TCustomForm* Form) {
  // Only the first form reported becomes the main form.
  if (FMainForm == nullptr) {
    FMainForm = Form;
  }
}

void TApplication::SetIcon(std::span<const std::uint8_t> IcoFile) {
  FImpl->SetIcon(IcoFile);
}

void TApplication::Run() {
  if (FMainForm != nullptr) {
    FMainForm->Show();
  }
  // Terminate called before or while the main form was shown keeps the loop from starting.
  if (!FTerminated) {
    FImpl->Run();
  }
}

void TApplication::Terminate() {
  FTerminated = true;
  FImpl->Terminate();
}

void TApplication::EndSession() {
  Terminate();
  // A handler, when set, replaces destroying the forms.
  if (OnEndSession) {
    OnEndSession();
  } else {
    DestroyForms();
  }
}

void TApplication::ProcessMessages() {
  FImpl->ProcessMessages();
}

void TApplication::DestroyForms() {
  // Requests act on the forms.
  if (FRequests) {
    // Requests are cancelled first because they act on the forms destroyed below.
    FRequests->Cancel();
  }
  for (int I = 0; I < ComponentCount(); ++I) {
    if (auto* Form = dynamic_cast<TCustomForm*>(Components(I))) {
      Form->Hide();
    }
  }
  DestroyComponents();
  // Reset so that the next form reported becomes the main form.
  FMainForm = nullptr;
}

void TApplication::HandleException(std::exception_ptr Error) {
  std::string Message;
  try {
    std::rethrow_exception(Error);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& E) {
    Message = E.what();
  } catch (...) {
    Message = "Unknown exception";
  }
  if (ErrorBoxHook()) {
    // A hook, when set, replaces the backend's error box.
    ErrorBoxHook()(FTitle, Message);
  } else {
    FImpl->ShowErrorBox(FTitle, Message);
  }
}

void TApplication::MainFormMinimized(bool Minimized) {
  for (int I = 0; I < ComponentCount(); ++I) {
    auto* Form = dynamic_cast<TCustomForm*>(Components(I));
    if (Form != nullptr && Form != FMainForm) {
      // Each form but the main one is hidden while it is minimized and shown again when it is
      // restored.
      Form->SetHiddenWithMain(Minimized);
    }
  }
}

void FormsInitialization(const std::string& ProgramName) {
  // A second call keeps the existing application.
  if (Application == nullptr) {
    Application = new TApplication(ProgramName);
  }
}

void FormsFinalization() {
  delete Application;
  // Reset, so calling this again deletes nothing.
  Application = nullptr;
}
