#include "app/Program.h"

#include <exception>
#include <iostream>

#include "app/Modules.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// A start-up failure goes to the error box; one that came before the
// toolkit was up (no display to show a box on) goes to stderr, one line.
void ReportStartupFailure(std::exception_ptr Error) {
  if (Application != nullptr) {
    Application->HandleException(Error);
    return;
  }
  std::string Message = "Unknown exception";
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    Message = E.what();
  } catch (...) {
  }
  std::cerr << ProgramFileName() << ": " << Message << std::endl;
}

} // namespace

int RunProgram() {
  int ExitCode = 0;
  try {
    InitializeModules();
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
  } catch (...) {
    // No display, or a damaged layout: report it and end.
    ReportStartupFailure(std::current_exception());
    ExitCode = 1;
  }
  if (ExitCode == 0) {
    Application->Run();
  }
  // Every window goes before the modules, so module state outlives them.
  if (Application != nullptr) {
    Application->DestroyForms();
  }
  Form1 = nullptr;
  Form2 = nullptr;
  FinalizeModules();
  return ExitCode;
}
