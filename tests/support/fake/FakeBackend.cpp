/*
 * Holds the whole fake backend in the single FakeBackend() object: focus, clipboard text, live
 * forms and timers, posted steps and virtual time. Forms only flag repaints, and DeliverPaints
 * carries them out; timers keep due times, and PumpTimers moves Now through them in due order. The
 * application's Run alternates these two until it is terminated or no timer runs. Destructors take
 * their objects out of the shared lists and clear focus that points at them, so later pumps and
 * focus checks never reach a freed implementation.
 */
#include "tests/support/fake/FakeBackend.h"

#include <algorithm>
#include <utility>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextLines.h"

namespace {

// Draws nothing: the neutral tests look at paints through their own
// recording canvas.
class TNullCanvas : public ICanvasImpl {
public:
  void FillRect(const TRect&, TColor) override {}
  void DrawBitmap(int, int, const TBitmap&) override {}
  void TextRect(const TRect&, const std::string&, const TFont&, TColor, TAlignment) override {}
};

class TFakeApplication : public IApplicationImpl {
public:
  // Runs until Terminate, letting virtual time pass from one tick to the
  // next; with no timer running nothing could ever end the loop, so it
  // returns.
  void Run() override {
    // Resetting the flag lets Run loop again after an earlier Terminate.
    FTerminated = false;
    while (!FTerminated) {
      FakeBackend().DeliverPaints();
      const auto& Timers = FakeBackend().Timers;
      // A running timer always sorts before a stopped one, and running timers sort by due time, so
      // a stopped timer comes out only when none is running.
      const auto Next = std::min_element(Timers.begin(), Timers.end(), [](auto* A, auto* B) {
        return A->Running() && (!B->Running() || A->Due() < B->Due());
      });
      if (Next == Timers.end() || !(*Next)->Running()) {
        return;
      }
      // Moves virtual time up to exactly that timer's due time, which fires it and any others due
      // by then.
      FakeBackend().PumpTimers(static_cast<unsigned>((*Next)->Due() - FakeBackend().Now));
    }
  }
  void Terminate() override { FTerminated = true; }
  // Posted steps run before paints, so the paints show what the steps did.
  void ProcessMessages() override {
    FakeBackend().DeliverPosted();
    FakeBackend().DeliverPaints();
  }
  void Post(std::function<void()> Step) override { FakeBackend().Post(std::move(Step)); }
  void SetBusy(bool On) override { FakeBackend().Busy = On; }
  // Recorded, never shown, so no test waits on a box.
  void ShowErrorBox(const std::string& Title, const std::string& Text) override {
    FakeBackend().ErrorBoxes.push_back({Title, Text});
  }
  void SetIcon(std::span<const std::uint8_t>) override {}

private:
  bool FTerminated = false;
};

class TFakeControl : public IWinControlImpl {
public:
  // Clears focus that points at this control, so that Focus never refers to a freed
  // implementation.
  ~TFakeControl() override {
    if (FakeBackend().Focus == this) {
      FakeBackend().Focus = nullptr;
    }
  }
  void Changed(TControlChange) override {}
  void SetFocus() override { FakeBackend().Focus = this; }
  bool Focused() const override { return FakeBackend().Focus == this; }
};

// Text kept as the neutral classes see it: lines joined by CR LF.
template <class TBase> class TFakeText : public TBase {
public:
  ~TFakeText() override {
    if (FakeBackend().Focus == this) {
      FakeBackend().Focus = nullptr;
    }
  }
  void Changed(TControlChange) override {}
  void SetFocus() override { FakeBackend().Focus = this; }
  bool Focused() const override { return FakeBackend().Focus == this; }
  std::string GetText() const override { return FText; }
  // New text drops the select-all state.
  void SetText(const std::string& Text) override {
    FText = Text;
    FSelected = false;
  }
  void SelectAll() override { FSelected = true; }
  // Selection is all or nothing: the whole text after SelectAll until the next SetText or
  // ReplaceLine, otherwise empty.
  std::string GetSelText() const override { return FSelected ? FText : std::string(); }

protected:
  std::string FText;
  bool FSelected = false;
};

class TFakeMemo : public TFakeText<IMemoImpl> {
public:
  void ReplaceLine(int Index, std::string_view Text) override {
    // The :: calls the free ReplaceLine on the CR LF joined text rather than this member.
    FText = ::ReplaceLine(FText, Index, Text);
    FSelected = false;
  }
};

class TFakeClipboard : public IClipboardImpl {
public:
  std::string GetText() const override { return FakeBackend().ClipboardText; }
  void SetText(std::string Text) override { FakeBackend().ClipboardText = std::move(Text); }
};

} // namespace

TFakeTimer::TFakeTimer(TTimer& Owner) : FOwner(Owner) {
  // Registering makes the timer visible to PumpTimers and Run until its destructor removes it.
  FakeBackend().Timers.push_back(this);
}

TFakeTimer::~TFakeTimer() {
  std::erase(FakeBackend().Timers, this);
}

// The countdown runs from the current virtual time, so a restart pushes the due time out; Starts
// counts every call.
void TFakeTimer::Start(unsigned Interval) {
  FRunning = true;
  FInterval = Interval;
  FDue = FakeBackend().Now + Interval;
  ++Starts;
}

void TFakeTimer::Fire() {
  // The next due time follows on from the last one, not from Now, so ticks stay on the interval's
  // grid: a 100 ms timer started at 0 is due at 100, then at 200. It is moved before DoTimer, so a
  // handler that restarts the timer sets its own due time.
  FDue += FInterval;
  FOwner.DoTimer();
}

TFakeForm::TFakeForm(TCustomForm& Owner) : FOwner(Owner) {
  FakeBackend().Forms.push_back(this);
}

TFakeForm::~TFakeForm() {
  std::erase(FakeBackend().Forms, this);
  if (FakeBackend().Focus == this) {
    FakeBackend().Focus = nullptr;
  }
}

int TFakeForm::ClientWidth() const {
  // Never negative: a form narrower than the frame has a client width of 0.
  return std::max(0, FOwner.Width() - TCustomForm::FrameWidth);
}

int TFakeForm::ClientHeight() const {
  return std::max(0, FOwner.Height() - TCustomForm::FrameHeight);
}

void TFakeForm::Changed(TControlChange Change) {
  if (Change == ccAppearance) {
    InvalidateClient(true);
  }
  // A shown form reports a new client size, as a window's resize does.
  if ((Change == ccBounds || Change == ccVisible) && FOwner.OnScreen() &&
      (ClientWidth() != FReportedWidth || ClientHeight() != FReportedHeight)) {
    // The reported size starts at -1, so the first bounds or visibility change while shown always
    // reports a resize. It is stored before DoResize, so a handler that resizes again reports only
    // a size that is really new.
    FReportedWidth = ClientWidth();
    FReportedHeight = ClientHeight();
    FOwner.DoResize();
  }
}

// Only flags the request; DeliverPaints does the painting.
void TFakeForm::InvalidateClient(bool /*Erase: nothing is drawn here*/) {
  PaintPending = true;
}

std::unique_ptr<IApplicationImpl> TFakeBackend::CreateApplication(TApplication&,
                                                                  const std::string&) {
  return std::make_unique<TFakeApplication>();
}
std::unique_ptr<IFormImpl> TFakeBackend::CreateForm(TCustomForm& Owner) {
  return std::make_unique<TFakeForm>(Owner);
}
std::unique_ptr<IControlImpl> TFakeBackend::CreatePanel(TPanel&) {
  return std::make_unique<TFakeControl>();
}
std::unique_ptr<IControlImpl> TFakeBackend::CreateLabel(TLabel&) {
  return std::make_unique<TFakeControl>();
}
std::unique_ptr<IControlImpl> TFakeBackend::CreateBevel(TBevel&) {
  return std::make_unique<TFakeControl>();
}
std::unique_ptr<IEditImpl> TFakeBackend::CreateEdit(TCustomEdit&) {
  return std::make_unique<TFakeText<IEditImpl>>();
}
std::unique_ptr<IMemoImpl> TFakeBackend::CreateMemo(TCustomMemo&) {
  return std::make_unique<TFakeMemo>();
}
std::unique_ptr<ITimerImpl> TFakeBackend::CreateTimer(TTimer& Owner) {
  return std::make_unique<TFakeTimer>(Owner);
}

IClipboardImpl& TFakeBackend::Clipboard() {
  // One clipboard for the whole process; its text lives in FakeBackend().ClipboardText.
  static TFakeClipboard Instance;
  return Instance;
}

// Repeatedly fires the running timer with the earliest due time that is not after End, with Now
// set to that time; a fired timer can fall due again inside the window. Ties go to the timer
// registered first, and zero-interval timers are passed over. From Now 0 with Ms 250, a 100 ms
// timer fires at 100 and 200, and Now ends at 250.
void TFakeBackend::PumpTimers(unsigned Ms) {
  const unsigned long long End = Now + Ms;
  for (;;) {
    TFakeTimer* Next = nullptr;
    for (TFakeTimer* Timer : Timers) {
      if (Timer->Running() && Timer->Interval() > 0 && Timer->Due() <= End &&
          (Next == nullptr || Timer->Due() < Next->Due())) {
        Next = Timer;
      }
    }
    if (Next == nullptr) {
      break;
    }
    Now = Next->Due();
    Next->Fire();
  }
  // Now ends at End even when the last tick came earlier.
  Now = End;
}

void TFakeBackend::Post(std::function<void()> Step) {
  // The mutex lets any thread post while the test thread delivers.
  std::lock_guard Lock(FPostedMutex);
  FPosted.push_back(std::move(Step));
}

void TFakeBackend::DeliverPosted() {
  std::vector<std::function<void()>> Steps;
  {
    std::lock_guard Lock(FPostedMutex);
    // Steps are swapped out under the lock and run outside it, so a step can post more without
    // blocking; those wait for the next delivery.
    Steps.swap(FPosted);
  }
  for (auto& Step : Steps) {
    Step();
  }
}

void TFakeBackend::DeliverPaints() {
  // A paint may free forms or ask for more paints: work on a copy.
  const std::vector<TFakeForm*> Pending = Forms;
  for (TFakeForm* Form : Pending) {
    // Skips forms freed by an earlier paint in this pass, forms with nothing pending, and forms
    // that are not on screen; a hidden form keeps its request until it is shown.
    if (std::find(Forms.begin(), Forms.end(), Form) == Forms.end() || !Form->PaintPending ||
        !Form->Owner().OnScreen()) {
      continue;
    }
    // Cleared before painting, so a paint that asks for another repaint leaves a new request for
    // the next delivery.
    Form->PaintPending = false;
    TNullCanvas Canvas;
    Form->Owner().DoPaint(Canvas);
  }
}

TFakeBackend& FakeBackend() {
  static TFakeBackend Instance;
  return Instance;
}

// The toolkit's backend accessor returns the fake singleton wherever this file is linked in.
IBackend& Backend() {
  return FakeBackend();
}
