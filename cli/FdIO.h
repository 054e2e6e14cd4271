#pragma once

// Raw reads and writes on file descriptors, retried when a signal interrupts
// them. Failures are thrown as TIoError with the system's words for them.

#include <cstddef>
#include <stdexcept>
#include <string_view>

class TIoError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The reader of the output has gone: no fault of ours, nothing to report.
class TClosedPipe : public TIoError {
public:
  using TIoError::TIoError;
};

// Reads at most Size bytes into Buffer; returns 0 only at the end of the input.
std::size_t ReadSome(int Fd, char* Buffer, std::size_t Size);

// Writes all of Data, however many calls that takes.
void WriteAll(int Fd, std::string_view Data);
