#pragma once
// The exception classes that the toolkit and the program raise.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// Raised to end an action quietly: the application drops it without a word.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
};

class EInvalidCast : public Exception {
public:
  EInvalidCast() : Exception("Invalid class typecast") {}
};

class EStringListError : public Exception {
public:
  using Exception::Exception;
};

// A damaged layout: the message names the layout, the line and the name.
class EReadError : public Exception {
public:
  using Exception::Exception;
};

// Ends the current action quietly.
[[noreturn]] inline void Abort() {
  throw EAbort();
}
