#include "app/Modules.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>

#include "background/dxfBackGround.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

extern const std::span<const std::uint8_t> VelloranIcon;

// The program file's name gives the application its default title. It
// comes from the running file itself: the program reads no command line.
std::string ProgramFileName() {
  std::error_code Error;
  const std::filesystem::path File = std::filesystem::read_symlink("/proc/self/exe", Error);
  return Error ? std::string(program_invocation_short_name) : File.filename().string();
}

namespace {

void ToolkitInitialization() {
  FormsInitialization(ProgramFileName());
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
