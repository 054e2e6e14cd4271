#include "app/Modules.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "background/dxfBackGround.h"
#include "toolkit/Backend.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

extern const std::span<const std::uint8_t> VelloranIcon;

// The running program file's name, as the backend finds it.
std::string ProgramFileName() {
  return Backend().ProgramFileName();
}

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

namespace {
// How many modules, from the first, have started.
std::size_t Started = 0;
} // namespace

void InitializeModules() {
  for (; Started < std::size(Modules); ++Started) {
    if (Modules[Started].Initialization != nullptr) {
      Modules[Started].Initialization();
    }
  }
}

void FinalizeModules() {
  for (; Started > 0; --Started) {
    if (Modules[Started - 1].Finalization != nullptr) {
      Modules[Started - 1].Finalization();
    }
  }
}
