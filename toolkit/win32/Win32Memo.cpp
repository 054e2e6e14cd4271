// A text area: a multi-line native EDIT that wraps words. Its lines are
// separated by CR LF, which EDIT keeps as they are.

#include "toolkit/win32/Win32EditBase.h"
#include "toolkit/win32/Win32Factories.h"

namespace {

class TWin32Memo : public IMemoImpl, public TWin32EditBase {
public:
  explicit TWin32Memo(TCustomMemo& Memo)
      : TWin32EditBase(Memo, ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT), FMemo(Memo) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override { ::SetFocus(Handle()); }
  bool Focused() const override { return GetFocus() == Handle(); }

  std::string GetText() const override { return WideToLines(Chars()); }
  void SetText(const std::string& Text) override {
    SetWindowTextW(Handle(), LinesToWide(Text).c_str());
  }
  void SelectAll() override { SelectAllChars(); }
  std::string GetSelText() const override { return WideToLines(SelectedChars()); }

  void ReplaceLine(int Index, const std::string& Text) override {
    // EM_LINEINDEX counts rows as wrapped on the screen: the line's place
    // comes from the CR LF pairs in the text instead.
    const std::wstring All = Chars();
    std::size_t Start = 0;
    for (int I = 0; I < Index; ++I) {
      const std::size_t Break = All.find(L"\r\n", Start);
      if (Break == std::wstring::npos) {
        return;
      }
      Start = Break + 2;
    }
    const std::size_t End = std::min(All.find(L"\r\n", Start), All.size());
    SendMessageW(Handle(), EM_SETSEL, Start, LPARAM(End));
    SendMessageW(Handle(), EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(LinesToWide(Text).c_str()));
    SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
  }

  LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    if (Msg == WM_GETDLGCODE) {
      LRESULT Code = TWin32EditBase::Message(Msg, WParam, LParam);
      // Tab leaves the area, as in a dialog; Enter stays when the area
      // takes returns.
      if (const auto* Key = reinterpret_cast<const MSG*>(LParam);
          Key != nullptr && Key->message == WM_KEYDOWN &&
          (Key->wParam == VK_TAB || (Key->wParam == VK_RETURN && !FMemo.WantReturns()))) {
        Code &= ~LRESULT(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
      }
      // Entering a text area leaves its selection as it was; only the
      // one-line box selects all of it.
      return Code & ~LRESULT(DLGC_HASSETSEL);
    }
    return TWin32EditBase::Message(Msg, WParam, LParam);
  }

protected:
  void ApplyAppearance() override {
    const TScrollStyle Bars = FMemo.ScrollBars();
    const bool Vert = Bars == ssVertical || Bars == ssBoth;
    const bool Horz = Bars == ssHorizontal || Bars == ssBoth;
    SetStyleBits(WS_VSCROLL, Vert);
    SetStyleBits(WS_HSCROLL, Horz);
    ShowScrollBar(Handle(), SB_VERT, Vert);
    ShowScrollBar(Handle(), SB_HORZ, Horz);
    SetStyleBits(ES_AUTOHSCROLL, !FMemo.WordWrap());
    SetStyleBits(ES_WANTRETURN, FMemo.WantReturns());
    SetStyleBits(ES_NOHIDESEL, !FMemo.HideSelection());
    ApplyAlignment();
    TWin32EditBase::ApplyAppearance();
  }

private:
  // EDIT reads its alignment only when it is created: another alignment
  // takes a new window.
  void ApplyAlignment() {
    const LONG_PTR Style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    LONG_PTR Wanted = Style & ~LONG_PTR(ES_CENTER | ES_RIGHT);
    if (FMemo.Alignment() == taCenter) {
      Wanted |= ES_CENTER;
    } else if (FMemo.Alignment() == taRightJustify) {
      Wanted |= ES_RIGHT;
    }
    if (Wanted == Style) {
      return;
    }
    const auto ExStyle = DWORD(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    Replace(CreateWindowExW(ExStyle, L"EDIT", L"", DWORD(Wanted) & ~DWORD(WS_VISIBLE), 0, 0, 0, 0,
                            GetParent(Handle()), nullptr, Instance(), nullptr));
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
  }

  TCustomMemo& FMemo;
};

} // namespace

std::unique_ptr<IMemoImpl> CreateWin32Memo(TCustomMemo& Owner) {
  return std::make_unique<TWin32Memo>(Owner);
}
