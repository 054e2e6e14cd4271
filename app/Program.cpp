#include "app/Program.h"

#include <exception>

#include "app/Modules.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int RunProgram() {
  InitializeModules();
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
  // Every window goes before the modules, so module state outlives them.
  Application->DestroyForms();
  Form1 = nullptr;
  Form2 = nullptr;
  FinalizeModules();
  return ExitCode;
}
