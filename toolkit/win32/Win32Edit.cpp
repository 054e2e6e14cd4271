// A one-line edit box: our text view, scrolling sideways.

#include "toolkit/CharsSnapshot.h"
#include "toolkit/SharedChars.h"
#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32TextView.h"

namespace {

class TWin32Edit : public IEditImpl, public TWin32TextView {
public:
  explicit TWin32Edit(TCustomEdit& Edit) : TWin32TextView(Edit) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override { ::SetFocus(Handle()); }
  bool Focused() const override { return GetFocus() == Handle(); }

  std::string GetText() const override { return TWin32TextView::GetText(); }
  // The characters are shared; their bytes are made where they are read.
  std::shared_ptr<const ITextSnapshotImpl> GetTextSnapshot() const override {
    return std::make_shared<TCharsSnapshot<TSharedChars>>(Editor().Text());
  }
  void SetText(const std::string& Text) override { TWin32TextView::SetText(Text); }
  void SelectAll() override { TWin32TextView::SelectAll(); }
  std::string GetSelText() const override { return TWin32TextView::GetSelText(); }
};

} // namespace

std::unique_ptr<IEditImpl> CreateWin32Edit(TCustomEdit& Owner) {
  return std::make_unique<TWin32Edit>(Owner);
}
