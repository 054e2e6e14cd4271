#pragma once
// The seam between the neutral classes and a windowing backend. Each neutral
// control creates its implementation through the backend's factory and
// tells it what changed; the implementation reads the control's properties
// and reports input back through the control's Do* entry points.
// Nothing here names a backend type.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/Types.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPanel;
class TLabel;
class TBevel;
class TCustomEdit;
class TCustomMemo;
class TTimer;
class TApplication;

// What changed on a control, so the implementation refreshes only that.
enum TControlChange {
  ccBounds,     // Left, Top, Width, Height
  ccVisible,    // Visible
  ccParent,     // Parent
  ccAppearance, // colour, font, cursor, caption, bevels, borders, alignment...
  ccTabOrder,   // the tab order of the parent's children
};

class IControlImpl {
public:
  virtual ~IControlImpl() = default;
  virtual void Changed(TControlChange Change) = 0;
  // Size that the content asks for (a label's text); {0, 0} when it has none.
  virtual TPoint PreferredSize() const { return {}; }
};

class IWinControlImpl : public IControlImpl {
public:
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
};

// A text as it was when taken, read on any thread: how many bytes it has,
// and its bytes in pieces, one after the other.
class ITextSnapshotImpl {
public:
  virtual ~ITextSnapshotImpl() = default;
  virtual std::size_t Size() const = 0;
  virtual void Pieces(const std::function<void(std::string_view Piece)>& Take) const = 0;
};
// Writes a text's bytes at Out and returns how many it wrote.
using TLineWriter = std::function<std::size_t(char* Out)>;
// The writer of S's bytes, which frees S as it writes them.
inline TLineWriter HandingOver(std::string& S) {
  return [&S](char* Out) {
    const std::size_t Size = S.size();
    S.copy(Out, Size);
    std::string().swap(S);
    return Size;
  };
}

class IEditImpl : public IWinControlImpl {
public:
  virtual std::string GetText() const = 0;
  // By default the text read now; a backend whose strings share hands a
  // shared copy and reads it when asked.
  virtual std::shared_ptr<const ITextSnapshotImpl> GetTextSnapshot() const;
  virtual void SetText(const std::string& Text) = 0;
  virtual void SelectAll() = 0;
  virtual std::string GetSelText() const = 0;
};

// A line replacement that is filled on any thread (see TMemoLines).
class ILinePutImpl {
public:
  virtual ~ILinePutImpl() = default;
  // The line is written by Write into room for Room bytes; Write returns
  // how many it wrote.
  virtual void Fill(std::size_t Room, const TLineWriter& Write) = 0;
};

// Text of a multi-line area: lines joined by CR LF.
class IMemoImpl : public IEditImpl {
public:
  // Replaces line Index (0-based, as separated by CR LF, not as wrapped on
  // screen) with Text, which may hold CR LF pairs; the change cannot be
  // undone. The caller makes sure the line exists (or the area is empty
  // and Index is 0).
  virtual void ReplaceLine(int Index, std::string_view Text) = 0;
  // Puts the selection on the clipboard from the area's own characters
  // when they read the same as its bytes would, so a result of megabytes
  // is not converted to bytes and back; false leaves the copy to the caller.
  virtual bool CopySelection() { return false; }
  // ReplaceLine in two halves: by default Fill keeps the bytes and PutLine
  // replaces the line with them; a backend converts and lays out in Fill.
  virtual std::unique_ptr<ILinePutImpl> PrepareLine(int Index);
  virtual void PutLine(ILinePutImpl& Put);
};

class IFormImpl : public IWinControlImpl {
public:
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Asks for a repaint of the whole client area; Erase fills the form's
  // colour before OnPaint runs, otherwise OnPaint alone covers the area.
  virtual void InvalidateClient(bool Erase) = 0;
  // Makes the form visible and active (Visible already says so).
  virtual void BringToFront() = 0;
};

class ITimerImpl {
public:
  virtual ~ITimerImpl() = default;
  // Starts a fresh countdown of Interval ms, replacing any running one.
  virtual void Start(unsigned Interval) = 0;
  virtual void Stop() = 0;
};

class IApplicationImpl {
public:
  virtual ~IApplicationImpl() = default;
  // Runs the event loop until Terminate; blocks while idle.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  // Delivers what is waiting (tests and modal loops).
  virtual void ProcessMessages() = 0;
  // The modal error box: error icon, OK button.
  virtual void ShowErrorBox(const std::string& Title, const std::string& Text) = 0;
  // The icon of every window: an ICO file's bytes (several sizes).
  virtual void SetIcon(std::span<const std::uint8_t> IcoFile) = 0;
  // Runs Step on the GUI thread from the event loop; callable from any
  // thread, Step runs once even when the loop is not running yet.
  virtual void Post(std::function<void()> Step) = 0;
  // The busy cursor over the program's windows, on or off.
  virtual void SetBusy(bool On) = 0;
};

class IClipboardImpl {
public:
  virtual ~IClipboardImpl() = default;
  virtual std::string GetText() const = 0;
  // Takes the text: a backend may keep it as it is until somebody reads it.
  virtual void SetText(std::string Text) = 0;
};

class IBackend {
public:
  virtual ~IBackend() = default;
  virtual std::unique_ptr<IApplicationImpl> CreateApplication(TApplication& Owner,
                                                              const std::string& ProgramName) = 0;
  virtual std::unique_ptr<IFormImpl> CreateForm(TCustomForm& Owner) = 0;
  virtual std::unique_ptr<IControlImpl> CreatePanel(TPanel& Owner) = 0;
  virtual std::unique_ptr<IControlImpl> CreateLabel(TLabel& Owner) = 0;
  virtual std::unique_ptr<IControlImpl> CreateBevel(TBevel& Owner) = 0;
  virtual std::unique_ptr<IEditImpl> CreateEdit(TCustomEdit& Owner) = 0;
  virtual std::unique_ptr<IMemoImpl> CreateMemo(TCustomMemo& Owner) = 0;
  virtual std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Owner) = 0;
  virtual IClipboardImpl& Clipboard() = 0;
  // RGB value of a system colour index on this desktop.
  virtual TColor SystemColor(int Index) const = 0;
  // The running program's file name, without its folder.
  virtual std::string ProgramFileName() const = 0;
};

// The backend linked into the program (one per build).
IBackend& Backend();
