/*
 * Wraps read and write so callers get whole results or an exception: calls interrupted by a signal
 * are retried, a closed pipe is thrown as TClosedPipe, and any other failure as TIoError with
 * strerror's text.
 */
#include "cli/FdIO.h"
#include "cli/Platform.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

[[noreturn]] void ThrowIoError(const char* What, int Error) {
  throw TIoError(std::string(What) + ": " + std::strerror(Error));
}

} // namespace

// A short read is returned as it is; only a failure with EINTR loops.
std::size_t ReadSome(int Fd, char* Buffer, std::size_t Size) {
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer, Size);
    if (Got >= 0) {
      return static_cast<std::size_t>(Got);
    }
    if (errno != EINTR) {
      ThrowIoError("read error", errno);
    }
  }
}

// A partial write advances Data and writes the rest; a result of 0 loops as EINTR does.
void WriteAll(int Fd, std::string_view Data) {
  while (!Data.empty()) {
    const ssize_t Put = ::write(Fd, Data.data(), Data.size());
    if (Put > 0) {
      Data.remove_prefix(static_cast<std::size_t>(Put));
    } else if (Put < 0 && IsClosedPipe(errno)) {
      throw TClosedPipe("write error: closed pipe");
    } else if (Put < 0 && errno != EINTR) {
      ThrowIoError("write error", errno);
    }
  }
}
