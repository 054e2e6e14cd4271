#pragma once
// Labels, one-line edit boxes and multi-line text areas.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/Controls.h"

// A label sizes itself to its caption and fills its rectangle with its
// colour (the parent's unless told otherwise).
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);

protected:
  bool AutoSize() const override { return true; }
};

// A control's text as it was when taken, read on any thread.
class TTextSnapshot {
public:
  explicit TTextSnapshot(std::shared_ptr<const ITextSnapshotImpl> Impl) : FImpl(std::move(Impl)) {}
  // How many bytes the text has.
  std::size_t Size() const { return FImpl->Size(); }
  // Its bytes handed to Take in pieces, one after the other: a text of
  // megabytes is read without a copy of it whole.
  void Pieces(const std::function<void(std::string_view Piece)>& Take) const {
    FImpl->Pieces(Take);
  }

private:
  std::shared_ptr<const ITextSnapshotImpl> FImpl;
};

class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);

  std::string Text() const;
  // Taken at once, however long the text: the text is read later.
  TTextSnapshot TextSnapshot() const;
  void SetText(const std::string& Value);
  void SelectAll();
  std::string SelText() const;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  IEditImpl* EditImpl() const { return static_cast<IEditImpl*>(Impl()); }

protected:
  struct TMemoTag {};
  TCustomEdit(TComponent* AOwner, TMemoTag);
  void ImplBuilt() override;

private:
  // The text set while the window waits.
  std::optional<std::string> FWaitingText;
  TBorderStyle FBorderStyle = bsSingle;
  bool FReadOnly = false;
};

// A one-line edit box. It selects its whole text when it takes the focus
// other than by a mouse click.
class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
};

class TCustomMemo;

// A replacement of a line that is made on any thread (Fill) between the
// GUI thread's TMemoLines::Prepare and TMemoLines::Put.
class TLineReplacement {
public:
  // S is taken up to its first zero byte, as Put takes it.
  void Fill(std::string S);
  // The same for the bytes Write writes into room for Room bytes (it
  // returns how many it wrote): a line of megabytes is written where the
  // area keeps it, not copied there.
  void Fill(std::size_t Room, const TLineWriter& Write);

private:
  friend class TMemoLines;
  explicit TLineReplacement(std::shared_ptr<ILinePutImpl> Impl) : FImpl(std::move(Impl)) {}
  std::shared_ptr<ILinePutImpl> FImpl;
};

// The lines of a text area: the runs of its text between CR LF pairs. A
// text that ends in CR LF has no further line after it.
class TMemoLines {
public:
  explicit TMemoLines(TCustomMemo& Memo) : FMemo(Memo) {}
  int Count() const;
  std::string Get(int Index) const;
  // Replaces line Index with S taken up to its first zero byte; CR LF pairs
  // in S make new lines, and the lines after Index stay as they were. On an
  // empty text area, line 0 may be put. Cannot be undone in the area.
  void Put(int Index, std::string_view S);
  // Put in two halves, so that a text of megabytes is converted and laid
  // out off the event loop: Put(Prepare(Index) filled with S) is
  // Put(Index, S) on the area as it is at the Put.
  TLineReplacement Prepare(int Index);
  void Put(const TLineReplacement& Prepared);
  std::string Text() const;
  void SetText(const std::string& Value);

private:
  TCustomMemo& FMemo;
};

class TCustomMemo : public TCustomEdit {
public:
  explicit TCustomMemo(TComponent* AOwner);

  TMemoLines* Lines() { return &FLines; }
  // Puts the selected text on the clipboard; an empty selection copies
  // nothing.
  void CopyToClipboard();

  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value);

  IMemoImpl* MemoImpl() const { return static_cast<IMemoImpl*>(Impl()); }

private:
  TMemoLines FLines{*this};
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  TAlignment FAlignment = taLeftJustify;
  bool FCtl3D = true;
  bool FHideSelection = true;
  bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
public:
  using TCustomMemo::TCustomMemo;
};
