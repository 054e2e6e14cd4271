#include "app/Program.h"

#include <exception>

#include "app/Modules.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// Every window goes before the modules, so module state outlives them. Runs
// once: after the event loop, or when the session ends (the system ends the
// process then and the loop never returns).
bool ShutDown = false;

void Shutdown() {
  if (ShutDown || Application == nullptr) {
    return;
  }
  ShutDown = true;
  Application->DestroyForms();
  Form1 = nullptr;
  Form2 = nullptr;
  FinalizeModules();
}

} // namespace

int RunProgram() {
  ShutDown = false;
  InitializeModules();
  Application->OnEndSession = Shutdown;
  int ExitCode = 0;
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
  } catch (...) {
    // Only a damaged layout fails here: report it and end.
    Application->HandleException(std::current_exception());
    ExitCode = 1;
  }
  if (ExitCode == 0) {
    Application->Run();
  }
  Shutdown();
  return ExitCode;
}
