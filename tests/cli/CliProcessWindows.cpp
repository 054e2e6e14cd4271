/*
 * This is the Windows counterpart of RunCli. It makes three anonymous pipes whose child ends alone
 * are inheritable, builds a UTF-16 command line quoted so that the child splits it back into the
 * same arguments, and starts the program with CreateProcessW using the handles set in
 * STARTUPINFOW. Once the parent has closed the child's ends, one thread feeds the input, another
 * drains stderr and the calling thread drains stdout, so no pipe can fill and stall the child. The
 * status is the raw exit code, with no signal mapping.
 */
#include "tests/cli/CliProcess.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <io.h>
#include <windows.h>

namespace {

// GetLastError must be read before another call can overwrite it.
void Check(bool Ok, const char* What) {
  if (!Ok) {
    throw std::runtime_error(std::string(What) + ": error " + std::to_string(GetLastError()));
  }
}

std::wstring Wide(const std::string& Text) {
  // This is the first pass: with no buffer, MultiByteToWideChar returns the UTF-16 length, and the
  // second call fills a string of exactly that size.
  const int Size = MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0);
  std::wstring Result(std::size_t(Size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size);
  return Result;
}

// One argument as CommandLineToArgvW reads it back: quoted, with the
// backslashes before a quote (or the closing one) doubled.
std::wstring Quoted(const std::wstring& Argument) {
  std::wstring Result = L"\"";
  std::size_t Backslashes = 0;
  // Backslashes are held back until the next character shows whether they stand before a quote.
  for (const wchar_t Ch : Argument) {
    if (Ch == L'\\') {
      ++Backslashes;
      continue;
    }
    // For example, the argument a\"b has one pending backslash when the quote arrives, so 2*1+1 =
    // 3 backslashes and then the quote are written; backslashes before any other character pass
    // through as they were.
    Result.append(Ch == L'"' ? 2 * Backslashes + 1 : Backslashes, L'\\');
    Backslashes = 0;
    Result += Ch;
  }
  // Trailing backslashes stand before the closing quote, so they are doubled: an argument ending
  // in one backslash ends in two, then the quote.
  Result.append(2 * Backslashes, L'\\');
  return Result + L"\"";
}

struct TPipe {
  HANDLE Read = nullptr;
  HANDLE Write = nullptr;
  // The child's end is inherited, ours is not.
  explicit TPipe(bool ChildReads) {
    SECURITY_ATTRIBUTES Inherit{sizeof(Inherit), nullptr, TRUE};
    Check(CreatePipe(&Read, &Write, &Inherit, 0) != FALSE, "CreatePipe");
    // For the stdin pipe (ChildReads) our write end loses its inherit flag; for the output pipes
    // our read end does.
    SetHandleInformation(ChildReads ? Write : Read, HANDLE_FLAG_INHERIT, 0);
  }
};

void Close(HANDLE& Handle) {
  if (Handle != nullptr) {
    CloseHandle(Handle);
    Handle = nullptr;
  }
}

// A handle of the caller's file descriptor that the child inherits.
HANDLE Inheritable(int Fd) {
  HANDLE Copy = nullptr;
  // _get_osfhandle gives the descriptor's OS handle, and DuplicateHandle with inherit TRUE makes a
  // separate copy for the child; RunCli closes that copy after CreateProcessW.
  Check(DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(_get_osfhandle(Fd)),
                        GetCurrentProcess(), &Copy, 0, TRUE, DUPLICATE_SAME_ACCESS) != FALSE,
        "DuplicateHandle");
  return Copy;
}

// The program may stop reading early: the rest of the input is dropped.
void Feed(HANDLE Pipe, std::string_view Input) {
  while (!Input.empty()) {
    DWORD Put = 0;
    // Each write is capped at 1 << 20 bytes so the size fits a DWORD. A failed write, such as to a
    // child that closed its stdin, ends the feeding.
    const DWORD Size = DWORD(std::min<std::size_t>(Input.size(), 1 << 20));
    if (!WriteFile(Pipe, Input.data(), Size, &Put, nullptr)) {
      break;
    }
    Input.remove_prefix(Put);
  }
  CloseHandle(Pipe);
}

void Drain(HANDLE Pipe, std::string& Sink) {
  char Buffer[65536];
  DWORD Got = 0;
  // The loop ends when ReadFile fails or returns 0 bytes; either happens once no write end of the
  // pipe is left open.
  while (ReadFile(Pipe, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0) {
    Sink.append(Buffer, Got);
  }
  CloseHandle(Pipe);
}

} // namespace

bool ArgumentCanHold(const std::string& Text) {
  // Windows passes arguments as UTF-16: only valid UTF-8 gets through.
  return Text.find('\0') == std::string::npos &&
         (Text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                              int(Text.size()), nullptr, 0) > 0);
}

TCliRun RunCli(const std::vector<std::string>& Args, std::string_view Input, TCliFds Fds) {
  TPipe In(true);
  TPipe Out(false);
  TPipe Err(false);
  HANDLE ChildIn = Fds.Stdin ? Inheritable(*Fds.Stdin) : In.Read;
  HANDLE ChildOut = Fds.Stdout ? Inheritable(*Fds.Stdout) : Out.Write;

  // This first token becomes the child's argv[0]; the executable itself comes from the first
  // argument of CreateProcessW. Each argument is converted to UTF-16 and quoted, so spaces survive
  // and an empty argument arrives as "".
  std::wstring CommandLine = L"velloran-cli";
  for (const std::string& Argument : Args) {
    CommandLine += L" " + Quoted(Wide(Argument));
  }
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  // STARTF_USESTDHANDLES makes the child use the three handles below, and the TRUE passed for
  // inheritance is what lets them reach it.
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdInput = ChildIn;
  Startup.hStdOutput = ChildOut;
  Startup.hStdError = Err.Write;
  PROCESS_INFORMATION Process{};
  const BOOL Started =
      CreateProcessW(Wide(VELLORAN_CLI_PATH).c_str(), CommandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW, nullptr, nullptr, &Startup, &Process);
  // The parent's copies of the child's ends are closed so that Drain sees end-of-file when the
  // child exits.
  Close(In.Read);
  Close(Out.Write);
  Close(Err.Write);
  // Only the duplicates that Inheritable made are closed here; the caller's descriptors stay open.
  if (Fds.Stdin) {
    CloseHandle(ChildIn);
  }
  if (Fds.Stdout) {
    CloseHandle(ChildOut);
    Close(Out.Read);
  }
  Check(Started != FALSE, "CreateProcessW " VELLORAN_CLI_PATH);

  TCliRun Run;
  std::thread Writer(Feed, In.Write, Input);
  std::thread ErrReader(Drain, Err.Read, std::ref(Run.Err));
  // With a caller's stdout, Out.Read is already nullptr and Run.Out stays empty.
  if (Out.Read != nullptr) {
    Drain(Out.Read, Run.Out);
  }
  ErrReader.join();
  Writer.join();
  // Both pipes can reach end-of-file before the process has ended, so the wait comes before the
  // exit code is read.
  WaitForSingleObject(Process.hProcess, INFINITE);
  DWORD Code = 0;
  GetExitCodeProcess(Process.hProcess, &Code);
  Run.Status = int(Code);
  CloseHandle(Process.hThread);
  CloseHandle(Process.hProcess);
  return Run;
}
