// A text area: our text view, wrapping words at its width. Its lines are
// separated by CR LF in the text it gives and takes.

#include "toolkit/win32/Win32Factories.h"
#include "toolkit/win32/Win32TextView.h"

namespace {

// Adapts TWin32TextView to the memo interface; most members just forward to the text view.
class TWin32Memo : public IMemoImpl, public TWin32TextView {
public:
  explicit TWin32Memo(TCustomMemo& Memo) : TWin32TextView(Memo) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override { ::SetFocus(Handle()); }
  bool Focused() const override { return GetFocus() == Handle(); }

  std::string GetText() const override { return TWin32TextView::GetText(); }
  void SetText(const std::string& Text) override { TWin32TextView::SetText(Text); }
  void SelectAll() override { TWin32TextView::SelectAll(); }
  std::string GetSelText() const override { return TWin32TextView::GetSelText(); }
  void ReplaceLine(int Index, std::string_view Text) override {
    TWin32TextView::ReplaceLine(Index, Text);
  }
  // Reports true whether or not anything reached the clipboard.
  bool CopySelection() override {
    Copy();
    return true;
  }
  // The prepared line wraps the editor's own put object, so PutLine can recognise it and hand it
  // back to the view.
  std::unique_ptr<ILinePutImpl> PrepareLine(int Index) override {
    return std::make_unique<TEditorLinePut<TSharedChars>>(Editor().PrepareLine(Index));
  }
  void PutLine(ILinePutImpl& Put) override {
    // A put that came from PrepareLine here goes to the view. Any other kind takes the interface's
    // default path.
    if (auto* Ours = dynamic_cast<TEditorLinePut<TSharedChars>*>(&Put)) {
      TWin32TextView::PutLine(std::move(Ours->Put));
    } else {
      IMemoImpl::PutLine(Put);
    }
  }
};

} // namespace

std::unique_ptr<IMemoImpl> CreateWin32Memo(TCustomMemo& Owner) {
  return std::make_unique<TWin32Memo>(Owner);
}
