// The signals by which a session, systemd or a terminal ask a program to
// end: SIGTERM, SIGHUP, SIGINT. A handler may do next to nothing, so it
// writes the signal's number into a pipe; the event loop reads it and ends
// the program as closing its main window does, with the orderly shutdown.

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "toolkit/qt/QtFactories.h"

namespace {

constexpr std::array EndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's ends; the handler reads the write end only.
int PipeEnds[2] = {-1, -1};

extern "C" void OnEndSignal(int Signal) {
  const int Saved = errno;
  const unsigned char Byte = static_cast<unsigned char>(Signal);
  // A full pipe already holds a request to end.
  [[maybe_unused]] const ssize_t Written = ::write(PipeEnds[1], &Byte, 1);
  errno = Saved;
}

class TEndSignals : public QObject {
public:
  explicit TEndSignals(std::function<void()> End) : FEnd(std::move(End)) {
    if (::pipe2(PipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
      // Without the pipe the signals keep their default: the program ends
      // at once, as before.
      PipeEnds[0] = PipeEnds[1] = -1;
      return;
    }
    FNotifier = new QSocketNotifier(PipeEnds[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
    struct sigaction Action {};
    Action.sa_handler = OnEndSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (const int Signal : EndSignals) {
      ::sigaction(Signal, &Action, nullptr);
    }
  }

  ~TEndSignals() override {
    if (PipeEnds[0] < 0) {
      return;
    }
    // A signal from here on ends the program at once, as the shutdown runs.
    for (const int Signal : EndSignals) {
      std::signal(Signal, SIG_DFL);
    }
    delete FNotifier;
    ::close(PipeEnds[0]);
    ::close(PipeEnds[1]);
    PipeEnds[0] = PipeEnds[1] = -1;
  }

private:
  void Drain() {
    unsigned char Bytes[64];
    while (::read(PipeEnds[0], Bytes, sizeof Bytes) > 0) {
    }
    FEnd();
  }

  std::function<void()> FEnd;
  QSocketNotifier* FNotifier = nullptr;
};

} // namespace

std::unique_ptr<QObject> InstallQtEndSignals(std::function<void()> End) {
  return std::make_unique<TEndSignals>(std::move(End));
}
