// A one-line edit box: a native EDIT that scrolls sideways.

#include "toolkit/win32/Win32EditBase.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

class TWin32Edit : public IEditImpl, public TWin32EditBase {
public:
  explicit TWin32Edit(TCustomEdit& Edit)
      : TWin32EditBase(Edit, ES_AUTOHSCROLL | ES_LEFT | ES_NOHIDESEL) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override { ::SetFocus(Handle()); }
  bool Focused() const override { return GetFocus() == Handle(); }

  std::string GetText() const override { return FromWide(Chars()); }
  void SetText(const std::string& Text) override { SetWindowTextW(Handle(), ToWide(Text).c_str()); }
  void SelectAll() override { SelectAllChars(); }
  std::string GetSelText() const override { return FromWide(SelectedChars()); }
};

} // namespace

std::unique_ptr<IEditImpl> CreateWin32Edit(TCustomEdit& Owner) {
  return std::make_unique<TWin32Edit>(Owner);
}
