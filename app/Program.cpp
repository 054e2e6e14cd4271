#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <string>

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
  // Plain stdio: iostreams would pull about 0.8 MB of locale code into the
  // static Windows program.
  std::fprintf(stderr, "%s: %s\n", ProgramFileName().c_str(), Message.c_str());
  std::fflush(stderr);
}

// Every window goes before the modules, so module state outlives them. Runs
// once: after the event loop, or when the session ends (the system ends the
// process then and the loop never returns).
bool ShutDown = false;

void Shutdown() {
  if (ShutDown) {
    return;
  }
  ShutDown = true;
  if (Application != nullptr) {
    Application->DestroyForms();
  }
  Form1 = nullptr;
  Form2 = nullptr;
  FinalizeModules();
}

} // namespace

int RunProgram() {
  ShutDown = false;
  int ExitCode = 0;
  try {
    InitializeModules();
    Application->OnEndSession = Shutdown;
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
  Shutdown();
  return ExitCode;
}
