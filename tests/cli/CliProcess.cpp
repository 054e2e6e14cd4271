/*
 * Runs velloran-cli as a child process on POSIX. Three close-on-exec pipes are made, posix_spawn
 * dup2's the child's ends onto its standard streams, and the parent then closes its copies of
 * those ends so that end-of-file reaches each side. A separate thread writes the input while the
 * calling thread drains stdout and stderr together with poll, so the child never blocks on a full
 * pipe. waitpid then collects the status, and a death by signal is mapped to 128 plus its number.
 */
#include "tests/cli/CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Turns a failed system call into an exception carrying errno's text, so it must run before any
// other call can change errno.
void Check(bool Ok, const char* What) {
  if (!Ok) {
    throw std::runtime_error(std::string(What) + ": " + std::strerror(errno));
  }
}

struct TPipe {
  int Read = -1;
  int Write = -1;
  TPipe() {
    int Fds[2];
    // O_CLOEXEC keeps the pipes' own descriptors out of the child; only the dup2 copies on 0, 1
    // and 2 reach it.
    Check(::pipe2(Fds, O_CLOEXEC) == 0, "pipe");
    Read = Fds[0];
    Write = Fds[1];
  }
};

// Resetting to -1 makes a second CloseFd on the same variable do nothing, and Drain reads -1 as a
// pipe already closed.
void CloseFd(int& Fd) {
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
}

// The program may stop reading early (an error, a closed pipe): the rest of
// the input is then dropped.
void Feed(int Fd, std::string_view Input) {
  while (!Input.empty()) {
    // A pipe may take only part of the data: the loop goes on from where the last write stopped,
    // and EINTR simply retries.
    const ssize_t Put = ::write(Fd, Input.data(), Input.size());
    if (Put > 0) {
      Input.remove_prefix(static_cast<std::size_t>(Put));
    } else if (errno != EINTR) {
      break;
    }
  }
  ::close(Fd);
}

// Reads both output pipes to their ends at once, so neither can fill up and
// stall the program.
void Drain(int OutFd, int ErrFd, std::string& Out, std::string& Err) {
  pollfd Polls[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
  std::string* Sinks[2] = {&Out, &Err};
  // A -1 descriptor, left when the caller supplied its own stdout, is not counted and poll skips
  // it, so the loop ends once the other pipe closes.
  int Open = (OutFd >= 0) + (ErrFd >= 0);
  char Buffer[65536];
  while (Open > 0) {
    if (::poll(Polls, 2, -1) < 0) {
      Check(errno == EINTR, "poll");
      continue;
    }
    for (int I = 0; I < 2; ++I) {
      // revents is also set for POLLHUP or POLLERR, and the read below then returns 0 or fails,
      // which closes that pipe.
      if (Polls[I].fd < 0 || Polls[I].revents == 0) {
        continue;
      }
      const ssize_t Got = ::read(Polls[I].fd, Buffer, sizeof Buffer);
      if (Got > 0) {
        Sinks[I]->append(Buffer, static_cast<std::size_t>(Got));
      } else if (Got == 0 || errno != EINTR) {
        ::close(Polls[I].fd);
        Polls[I].fd = -1;
        --Open;
      }
    }
  }
}

} // namespace

bool ArgumentCanHold(const std::string& Text) {
  // A C-string argument ends at its first zero byte, so such a text could not reach the child
  // whole.
  return Text.find('\0') == std::string::npos;
}

TCliRun RunCli(const std::vector<std::string>& Args, std::string_view Input, TCliFds Fds) {
  // Writing to a program that has already ended must not end the test.
  std::signal(SIGPIPE, SIG_IGN);

  TPipe In, Out, Err;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Fds.Stdin.value_or(In.Read), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&Actions, Fds.Stdout.value_or(Out.Write), STDOUT_FILENO);
  // stderr always goes through a pipe; only stdin and stdout can be replaced by the caller's
  // descriptors.
  posix_spawn_file_actions_adddup2(&Actions, Err.Write, STDERR_FILENO);

  // argv[0] is the program's path, followed by Args unchanged; data() gives the char* that
  // posix_spawn wants, and the trailing nullptr ends the list.
  std::vector<std::string> Argv = {VELLORAN_CLI_PATH};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  std::vector<char*> Pointers;
  for (std::string& Arg : Argv) {
    Pointers.push_back(Arg.data());
  }
  Pointers.push_back(nullptr);

  pid_t Child = -1;
  const int Spawned =
      posix_spawn(&Child, VELLORAN_CLI_PATH, &Actions, nullptr, Pointers.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  // The parent closes its copies of the child's ends so that Drain sees end-of-file when the child
  // exits.
  CloseFd(In.Read);
  CloseFd(Out.Write);
  CloseFd(Err.Write);
  if (Fds.Stdout) {
    CloseFd(Out.Read);
  }
  // posix_spawn returns its error number instead of setting errno, so the number is copied there
  // for Check.
  if (Spawned != 0) {
    errno = Spawned;
    Check(false, "posix_spawn " VELLORAN_CLI_PATH);
  }

  // Input is only a view, so the caller's data must live until the join below; Feed closes
  // In.Write itself, which gives the child end-of-file.
  std::thread Writer(Feed, In.Write, Input);
  TCliRun Run;
  Drain(Out.Read, Err.Read, Run.Out, Run.Err);
  Writer.join();

  int WaitStatus = 0;
  while (::waitpid(Child, &WaitStatus, 0) < 0) {
    Check(errno == EINTR, "waitpid");
  }
  // For example, a child killed by SIGPIPE reports 128 + SIGPIPE.
  Run.Status = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : 128 + WTERMSIG(WaitStatus);
  return Run;
}
