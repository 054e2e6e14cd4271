#pragma once
// A backend with no windowing system, for the tests of the neutral classes:
// it keeps in memory what the neutral classes ask of it and lets a test look
// at it and drive it (pump the timers, deliver the repaints).

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/Backend.h"

class TFakeForm;
class TFakeTimer;

class TFakeBackend : public IBackend {
public:
  std::unique_ptr<IApplicationImpl> CreateApplication(TApplication& Owner,
                                                      const std::string& ProgramName) override;
  std::unique_ptr<IFormImpl> CreateForm(TCustomForm& Owner) override;
  std::unique_ptr<IControlImpl> CreatePanel(TPanel& Owner) override;
  std::unique_ptr<IControlImpl> CreateLabel(TLabel& Owner) override;
  std::unique_ptr<IControlImpl> CreateBevel(TBevel& Owner) override;
  std::unique_ptr<IEditImpl> CreateEdit(TCustomEdit& Owner) override;
  std::unique_ptr<IMemoImpl> CreateMemo(TCustomMemo& Owner) override;
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Owner) override;
  IClipboardImpl& Clipboard() override;
  TColor SystemColor(int Index) const override { return ClassicSystemColor(Index); }
  std::string ProgramFileName() const override { return "velloran_tests"; }

  // Lets Ms milliseconds pass: every running timer ticks as often as its
  // countdowns end within them, in the order the ticks fall due.
  void PumpTimers(unsigned Ms);
  // Paints every shown form that asked for a repaint (what an event loop
  // does when nothing else waits).
  void DeliverPaints();
  // Runs the steps posted so far (from any thread), in order.
  void DeliverPosted();
  void Post(std::function<void()> Step);
  // Whether the busy cursor is on.
  bool Busy = false;

  // Error boxes that reached the backend (the application's hook unset).
  struct TErrorBox {
    std::string Title;
    std::string Text;
  };
  std::vector<TErrorBox> ErrorBoxes;
  std::string ClipboardText;
  // The focused windowed control's implementation, if any.
  const IWinControlImpl* Focus = nullptr;

  std::vector<TFakeForm*> Forms;
  std::vector<TFakeTimer*> Timers;
  // Virtual time in ms, moved on by PumpTimers.
  unsigned long long Now = 0;

private:
  std::mutex FPostedMutex;
  std::vector<std::function<void()>> FPosted;
};

TFakeBackend& FakeBackend();

// A timer's countdown, in virtual time.
class TFakeTimer : public ITimerImpl {
public:
  explicit TFakeTimer(TTimer& Owner);
  ~TFakeTimer() override;
  void Start(unsigned Interval) override;
  void Stop() override { FRunning = false; }

  bool Running() const { return FRunning; }
  unsigned Interval() const { return FInterval; }
  // When the running countdown ends.
  unsigned long long Due() const { return FDue; }
  // The countdown ended: tick, and start the next one.
  void Fire();
  // How many countdowns were started, restarts included.
  int Starts = 0;

private:
  TTimer& FOwner;
  bool FRunning = false;
  unsigned FInterval = 0;
  unsigned long long FDue = 0;
};

// A form: its client area is its outer size less the standard frame; a
// repaint asked for waits for DeliverPaints.
class TFakeForm : public IFormImpl {
public:
  explicit TFakeForm(TCustomForm& Owner);
  ~TFakeForm() override;
  void Changed(TControlChange Change) override;
  void SetFocus() override { FakeBackend().Focus = this; }
  bool Focused() const override { return FakeBackend().Focus == this; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  void InvalidateClient(bool Erase) override;
  void BringToFront() override { ++Raised; }

  TCustomForm& Owner() const { return FOwner; }
  // A repaint was asked for and waits.
  bool PaintPending = false;
  int Raised = 0;

private:
  TCustomForm& FOwner;
  int FReportedWidth = -1;
  int FReportedHeight = -1;
};
