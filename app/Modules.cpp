#include "app/Modules.h"

#include <cstdint>
#include <iterator>
#include <span>

#include "background/dxfBackGround.h"
#include "toolkit/Backend.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

extern const std::span<const std::uint8_t> VelloranIcon;

namespace {

void ToolkitInitialization() {
  // The program file's name gives the application its default title. It
  // comes from the running file itself: the program reads no command line.
  FormsInitialization(Backend().ProgramFileName());
  RegisterToolkitClasses();
  // Neither window has an icon of its own: both show the program's.
  Application->SetIcon(VelloranIcon);
}

void BackGroundInitialization() {
  dxfBackGroundInitialization();
  RegisterBackgroundClasses();
}

struct TModule {
  void (*Initialization)();
  void (*Finalization)();
};

// In dependency order; shutdown walks the list backwards.
constexpr TModule Modules[] = {
    // The toolkit first: it creates the application object.
    {ToolkitInitialization, FormsFinalization},
    // The background component's form list must exist before any window
    // and outlive both.
    {BackGroundInitialization, dxfBackGroundFinalization},
    // Unit2 and Unit1, the windows' own modules, come last and need no work.
};

} // namespace

void InitializeModules() {
  for (const TModule& Module : Modules) {
    if (Module.Initialization != nullptr) {
      Module.Initialization();
    }
  }
}

void FinalizeModules() {
  for (auto Module = std::rbegin(Modules); Module != std::rend(Modules); ++Module) {
    if (Module->Finalization != nullptr) {
      Module->Finalization();
    }
  }
}
