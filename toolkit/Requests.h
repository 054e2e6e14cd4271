#pragma once
// Requests whose work may take longer than the window may stop answering.
// Each request's work runs on a worker thread while the event loop goes on;
// requests take their turns one after another, in the order they were
// made: a request starts (Begin, on the GUI thread) only when the one
// before it has ended (Done, on the GUI thread), so every request sees what
// the earlier ones left. Steps queued with After take a turn too, so a
// click that reads what a request makes waits for it. A busy cursor shows
// while a request works. An error in any step ends its request and goes to
// the application's error handler.

#include <functional>
#include <memory>

class IApplicationImpl;

class TRequests {
public:
  explicit TRequests(IApplicationImpl& Impl);
  // Waits for the work under way and drops what waits.
  ~TRequests();
  TRequests(const TRequests&) = delete;
  TRequests& operator=(const TRequests&) = delete;

  // Begin and Done run on the GUI thread, Work on the worker between them.
  void Run(std::function<void()> Begin, std::function<void()> Work, std::function<void()> Done);
  // Runs Step now when no request is waiting or working, else in its turn.
  void After(std::function<void()> Step);
  // Whether a request is waiting or working.
  bool Busy() const;
  // Waits for the work under way, then forgets every request without
  // ending it (the windows they would act on are going).
  void Cancel();

private:
  class TState;
  std::shared_ptr<TState> FState;
};
