/*
 * Builds label, edit and memo controls over backend implementations, and gives a memo's lines a
 * list-like view. The memo constructor goes through the tagged edit constructor, so only the memo
 * implementation is asked for. Text set while ImplWaits holds waits in FWaitingText until
 * ImplBuilt hands it over. TMemoLines scans the memo's whole text for LineBreak on each read. It
 * replaces a line at once through ReplaceLine, or in steps: Prepare, then Fill, then Put.
 */
#include "toolkit/StdCtrls.h"

#include <utility>

#include "toolkit/Clipbrd.h"
#include "toolkit/SysUtils.h"
#include "toolkit/TextLines.h"

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  MakeImpl([this] { return Backend().CreateLabel(*this); });
  SetParentColor(true);
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  MakeImpl([this] { return Backend().CreateEdit(*this); });
  SetColor(clWindow);
  SetTabStop(true);
}

TCustomEdit::TCustomEdit(TComponent* AOwner, TMemoTag) : TWinControl(AOwner) {
  SetColor(clWindow);
  SetTabStop(true);
}

std::string TCustomEdit::Text() const {
  return EditImpl()->GetText();
}
namespace {
// One piece, the text as it was when taken; an empty text hands out no pieces.
class TBytesSnapshot : public ITextSnapshotImpl {
public:
  explicit TBytesSnapshot(std::string Text) : FText(std::move(Text)) {}
  std::size_t Size() const override { return FText.size(); }
  void Pieces(const std::function<void(std::string_view Piece)>& Take) const override {
    if (!FText.empty()) {
      Take(FText);
    }
  }

private:
  std::string FText;
};
} // namespace

std::shared_ptr<const ITextSnapshotImpl> IEditImpl::GetTextSnapshot() const {
  return std::make_shared<TBytesSnapshot>(GetText());
}

TTextSnapshot TCustomEdit::TextSnapshot() const {
  return TTextSnapshot(EditImpl()->GetTextSnapshot());
}
void TCustomEdit::SetText(const std::string& Value) {
  // Kept while the edit waits for its window; a read makes the window, so
  // the text reads as the backend keeps it.
  if (ImplWaits()) {
    // Only the latest value waits; a later set replaces it.
    FWaitingText = Value;
    return;
  }
  EditImpl()->SetText(Value);
}
void TCustomEdit::ImplBuilt() {
  if (FWaitingText) {
    EditImpl()->SetText(*FWaitingText);
    FWaitingText.reset();
  }
}
void TCustomEdit::SelectAll() {
  EditImpl()->SelectAll();
}
std::string TCustomEdit::SelText() const {
  return EditImpl()->GetSelText();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  StoreStyle(FBorderStyle, Value);
}
void TCustomEdit::SetReadOnly(bool Value) {
  StoreStyle(FReadOnly, Value);
}

int TMemoLines::Count() const {
  const std::string Text = FMemo.Text();
  int Count = 0;
  // A break at the very end starts no further line: a, break, b counts 2; a, break counts 1; an
  // empty text counts 0.
  for (std::size_t Pos = 0; Pos < Text.size(); ++Count) {
    const std::size_t Break = Text.find(LineBreak, Pos);
    Pos = Break == std::string::npos ? Text.size() : Break + LineBreak.size();
  }
  return Count;
}

std::string TMemoLines::Get(int Index) const {
  const std::string Text = FMemo.Text();
  const std::size_t Start = LineStart(Text, Index);
  // Index 0 of an empty text reads as an empty line, as CheckLineIndex allows; any other index
  // with no line raises EStringListError.
  if (Start == std::string::npos || Start >= Text.size()) {
    if (Index == 0) {
      return {};
    }
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  const std::size_t End = Text.find(LineBreak, Start);
  return Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
}

namespace {
// Line 0 may be put on an empty area; counting the lines of a text of
// megabytes is left for the other lines.
void CheckLineIndex(const TMemoLines& Lines, int Index) {
  // Index 0 passes without counting, so the first line can be put on an empty memo; any other
  // index pays one Count, a scan of the whole text.
  if (Index < 0 || (Index > 0 && Index >= Lines.Count())) {
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
}

// A zero byte ends the text that goes into the area.
std::string_view UpToZero(std::string_view S) {
  // With no zero byte, find gives npos and the whole text is kept.
  return S.substr(0, S.find('\0'));
}
} // namespace

void TMemoLines::Put(int Index, std::string_view S) {
  CheckLineIndex(*this, Index);
  FMemo.MemoImpl()->ReplaceLine(Index, UpToZero(S));
}

void TLineReplacement::Fill(std::string S) {
  Fill(S.size(), HandingOver(S));
}

void TLineReplacement::Fill(std::size_t Room, const TLineWriter& Write) {
  // Cuts what Write reports at the first zero byte, the same rule that Put applies.
  FImpl->Fill(Room, [&Write](char* Out) { return UpToZero({Out, Write(Out)}).size(); });
}

TLineReplacement TMemoLines::Prepare(int Index) {
  CheckLineIndex(*this, Index);
  return TLineReplacement(FMemo.MemoImpl()->PrepareLine(Index));
}

void TMemoLines::Put(const TLineReplacement& Prepared) {
  FMemo.MemoImpl()->PutLine(*Prepared.FImpl);
}

namespace {
class TBytesLinePut : public ILinePutImpl {
public:
  explicit TBytesLinePut(int Index) : FIndex(Index) {}
  void Fill(std::size_t Room, const TLineWriter& Write) override {
    // Sized to Room first so Write has that much space, then cut to the count it reports.
    FLine.resize(Room);
    FLine.resize(Write(FLine.data()));
  }
  int FIndex;
  std::string FLine;
};
} // namespace

std::unique_ptr<ILinePutImpl> IMemoImpl::PrepareLine(int Index) {
  return std::make_unique<TBytesLinePut>(Index);
}

void IMemoImpl::PutLine(ILinePutImpl& Put) {
  // Only a put made by the default PrepareLine is applied here; any other kind is ignored.
  if (auto* Bytes = dynamic_cast<TBytesLinePut*>(&Put)) {
    ReplaceLine(Bytes->FIndex, Bytes->FLine);
  }
}

std::string TMemoLines::Text() const {
  return FMemo.Text();
}
void TMemoLines::SetText(const std::string& Value) {
  FMemo.SetText(Value);
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner, TMemoTag{}) {
  MakeImpl([this] { return Backend().CreateMemo(*this); });
  Changed(ccAppearance);
}

void TCustomMemo::CopyToClipboard() {
  // When the backend copies the selection itself, nothing more is done; otherwise the selected
  // text goes to the clipboard, and an empty selection leaves the clipboard alone.
  if (MemoImpl()->CopySelection()) {
    return;
  }
  std::string Selected = SelText();
  if (!Selected.empty()) {
    Clipboard()->SetAsText(std::move(Selected));
  }
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  StoreStyle(FScrollBars, Value);
}
void TCustomMemo::SetWordWrap(bool Value) {
  StoreStyle(FWordWrap, Value);
}
void TCustomMemo::SetAlignment(TAlignment Value) {
  StoreStyle(FAlignment, Value);
}
void TCustomMemo::SetCtl3D(bool Value) {
  StoreStyle(FCtl3D, Value);
}
void TCustomMemo::SetHideSelection(bool Value) {
  StoreStyle(FHideSelection, Value);
}
void TCustomMemo::SetWantReturns(bool Value) {
  StoreStyle(FWantReturns, Value);
}
