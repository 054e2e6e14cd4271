// The Win32 backend: the factory the neutral classes create their
// implementations through, and the desktop's system colours.

#include "toolkit/Backend.h"
#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32Form.h"
#include "toolkit/win32/Win32Text.h"

namespace {

// Maps each neutral class to its Win32 implementation; each Create call returns a new object owned
// by the caller.
class TWin32Backend : public IBackend {
public:
  std::unique_ptr<IApplicationImpl> CreateApplication(TApplication& Owner,
                                                      const std::string&) override {
    return CreateWin32Application(Owner);
  }
  std::unique_ptr<IFormImpl> CreateForm(TCustomForm& Owner) override {
    return std::make_unique<TWin32Form>(Owner);
  }
  std::unique_ptr<IControlImpl> CreatePanel(TPanel& Owner) override {
    return CreateWin32Panel(Owner);
  }
  std::unique_ptr<IControlImpl> CreateLabel(TLabel& Owner) override {
    return CreateWin32Label(Owner);
  }
  std::unique_ptr<IControlImpl> CreateBevel(TBevel& Owner) override {
    return CreateWin32Bevel(Owner);
  }
  std::unique_ptr<IEditImpl> CreateEdit(TCustomEdit& Owner) override {
    return CreateWin32Edit(Owner);
  }
  std::unique_ptr<IMemoImpl> CreateMemo(TCustomMemo& Owner) override {
    return CreateWin32Memo(Owner);
  }
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Owner) override {
    return CreateWin32Timer(Owner);
  }
  IClipboardImpl& Clipboard() override { return Win32Clipboard(); }

  // Index goes to GetSysColor unchanged, so it is one of the Windows COLOR_ indices.
  TColor SystemColor(int Index) const override { return TColor(GetSysColor(Index)); }

  std::string ProgramFileName() const override {
    std::wstring Path(MAX_PATH, L'\0');
    // GetModuleFileNameW truncates and returns the buffer's size when the path does not fit, so
    // the buffer doubles until the count is smaller: a 300-unit path returns 260 at MAX_PATH, then
    // 300 once the buffer holds 520.
    for (;;) {
      const DWORD Got = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
      if (Got < Path.size()) {
        Path.resize(Got);
        break;
      }
      Path.resize(Path.size() * 2);
    }
    // Only the name after the last backslash or slash is kept; with neither, npos + 1 wraps to 0
    // and the whole path is kept.
    return WideToUtf8(Path.substr(Path.find_last_of(L"\\/") + 1));
  }
};

} // namespace

// A single instance, built on the first call and kept for the rest of the process.
IBackend& Backend() {
  static TWin32Backend Instance;
  return Instance;
}
