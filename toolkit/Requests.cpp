#include "toolkit/Requests.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "toolkit/Backend.h"
#include "toolkit/Forms.h"

namespace {

struct TRequest {
  std::function<void()> Begin;
  std::function<void()> Work;
  std::function<void()> Done;
};

// Reports a step's error as any event handler's error is reported.
bool Dispatch(const std::function<void()>& Step) {
  try {
    if (Step) {
      Step();
    }
    return true;
  } catch (...) {
    if (Application != nullptr) {
      Application->HandleException(std::current_exception());
    }
    return false;
  }
}

} // namespace

// Lives as long as the worker or a posted message may still reach it.
class TRequests::TState : public std::enable_shared_from_this<TState> {
public:
  explicit TState(IApplicationImpl& Impl) : FImpl(Impl) {}

  ~TState() { StopWorker(); }

  void Add(TRequest Request) {
    FWaiting.push_back(std::move(Request));
    Next();
  }

  bool Busy() const { return FWorking || !FWaiting.empty(); }

  void Cancel() {
    {
      std::unique_lock Lock(FMutex);
      FIdle.wait(Lock, [this] { return !FJob; });
      ++FGeneration;
    }
    FWaiting.clear();
    FCurrent = {};
    SetWorking(false);
  }

  void StopWorker() {
    {
      std::lock_guard Lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) {
      FThread.join();
    }
  }

private:
  // Starts the requests that can start, in order.
  void Next() {
    while (!FWorking && !FWaiting.empty()) {
      FCurrent = std::move(FWaiting.front());
      FWaiting.pop_front();
      if (!Dispatch(FCurrent.Begin)) {
        continue;
      }
      if (!FCurrent.Work) {
        Dispatch(FCurrent.Done);
        continue;
      }
      SetWorking(true);
      Hand(std::move(FCurrent.Work));
    }
  }

  void SetWorking(bool Value) {
    FWorking = Value;
    ShowBusy(Value);
  }

  void ShowBusy(bool Value) {
    if (FBusyShown != Value) {
      FBusyShown = Value;
      FImpl.SetBusy(Value);
    }
  }

  void Hand(std::function<void()> Work) {
    {
      std::lock_guard Lock(FMutex);
      FJob = std::move(Work);
      FError = nullptr;
      if (!FThread.joinable()) {
        FThread = std::thread([this] { Serve(); });
      }
    }
    FWake.notify_all();
  }

  // The worker: one job at a time; each one's end is posted to the GUI
  // thread, which the request's Done waits on.
  void Serve() {
    std::unique_lock Lock(FMutex);
    for (;;) {
      FWake.wait(Lock, [this] { return FStop || FJob; });
      if (FStop) {
        return;
      }
      std::function<void()> Job = FJob;
      const unsigned Generation = FGeneration;
      Lock.unlock();
      std::exception_ptr Error;
      try {
        Job();
      } catch (...) {
        Error = std::current_exception();
      }
      // What the job captured goes here, off the event loop.
      Job = nullptr;
      Lock.lock();
      FJob = nullptr;
      FError = Error;
      FIdle.notify_all();
      std::weak_ptr<TState> Self = weak_from_this();
      FImpl.Post([Self, Generation] {
        if (auto State = Self.lock()) {
          State->Finished(Generation);
        }
      });
    }
  }

  void Finished(unsigned Generation) {
    std::exception_ptr Error;
    {
      std::lock_guard Lock(FMutex);
      if (Generation != FGeneration) {
        return;
      }
      Error = FError;
    }
    TRequest Ended = std::move(FCurrent);
    FCurrent = {};
    // The work is over: no busy cursor over an error box. The request still
    // holds its turn until its end has run.
    ShowBusy(false);
    if (Error) {
      if (Application != nullptr) {
        Application->HandleException(Error);
      }
    } else {
      Dispatch(Ended.Done);
    }
    SetWorking(false);
    Next();
  }

  IApplicationImpl& FImpl;
  std::deque<TRequest> FWaiting;
  TRequest FCurrent;
  bool FWorking = false;
  bool FBusyShown = false;

  // Shared with the worker.
  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FIdle;
  std::function<void()> FJob;
  std::exception_ptr FError;
  unsigned FGeneration = 0;
  bool FStop = false;
  std::thread FThread;
};

TRequests::TRequests(IApplicationImpl& Impl) : FState(std::make_shared<TState>(Impl)) {}

TRequests::~TRequests() {
  FState->Cancel();
  FState->StopWorker();
}

void TRequests::Run(std::function<void()> Begin, std::function<void()> Work,
                    std::function<void()> Done) {
  FState->Add({std::move(Begin), std::move(Work), std::move(Done)});
}

void TRequests::After(std::function<void()> Step) {
  FState->Add({std::move(Step), nullptr, nullptr});
}

bool TRequests::Busy() const {
  return FState->Busy();
}

void TRequests::Cancel() {
  FState->Cancel();
}
