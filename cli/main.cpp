// velloran-cli: the URL codec for the terminal and for scripts.

#include "cli/CommandLine.h"
#include "cli/FdIO.h"
#include "cli/Platform.h"
#include "cli/StreamCodec.h"
#include "codec/urlcodec.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// Exit status 2 reports a command line that did not parse; 1 reports an I/O or memory failure
// caught in main; Run itself returns 0.
constexpr int kExitIoError = 1;
constexpr int kExitUsage = 2;

// Large enough that the per-call costs vanish, small enough to stay in cache.
constexpr std::size_t kChunkSize = 256 * 1024;

// Builds the whole line first so the message goes to standard error in one write call.
void SayError(std::string_view Message) {
  const std::string Line = "velloran-cli: " + std::string(Message) + "\n";
  // Nothing more can be done if even this fails.
  if (::write(STDERR_FILENO, Line.data(), Line.size()) < 0) {
    return;
  }
}

// Any action other than Encode gets a decoder; Run only reaches this for Encode or Decode.
std::unique_ptr<TStreamCodec> MakeCodec(const TCliOptions& Options) {
  if (Options.Action == TCliAction::Encode) {
    return std::make_unique<TStreamEncoder>(Options.SpaceAsPlus);
  }
  return std::make_unique<TStreamDecoder>();
}

// Standard input to standard output, one chunk at a time, so memory stays the
// same whatever the size of the input.
void ConvertStream(TStreamCodec& Codec) {
  std::vector<char> Buffer(kChunkSize);
  std::string Out;
  for (;;) {
    const std::size_t Got = ReadSome(STDIN_FILENO, Buffer.data(), Buffer.size());
    // Feed and Finish append, so Out is emptied each round; it keeps its capacity across chunks.
    Out.clear();
    // A read of zero bytes ends the input: Finish releases whatever the decoder held back, such as
    // a trailing "%4", before returning.
    if (Got == 0) {
      Codec.Finish(Out);
      WriteAll(STDOUT_FILENO, Out);
      return;
    }
    Codec.Feed(std::string_view(Buffer.data(), Got), Out);
    WriteAll(STDOUT_FILENO, Out);
  }
}

// Texts given as arguments are joined and converted in one call, with no chunking.
std::string ConvertTexts(const TCliOptions& Options) {
  const std::string Text = JoinTexts(Options.Texts);
  return Options.Action == TCliAction::Encode ? URLEncode(Text, Options.SpaceAsPlus)
                                              : URLDecode(Text);
}

int Run(const TCliOptions& Options) {
  switch (Options.Action) {
  case TCliAction::Help:
    WriteAll(STDOUT_FILENO, UsageText());
    return 0;
  case TCliAction::Version:
    WriteAll(STDOUT_FILENO, "velloran-cli " VELLORAN_VERSION "\n");
    return 0;
  case TCliAction::Encode:
  case TCliAction::Decode:
    break;
  }
  if (Options.HasTexts) {
    WriteAll(STDOUT_FILENO, ConvertTexts(Options));
  } else {
    ConvertStream(*MakeCodec(Options));
  }
  if (Options.Newline) {
    WriteAll(STDOUT_FILENO, "\n");
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  PrepareStandardStreams();

  const std::vector<std::string> Arguments = ProgramArguments(argc, argv);
  // Pointers borrows from Arguments, which must stay alive and unchanged while the pointers are
  // used.
  std::vector<const char*> Pointers;
  for (const std::string& Argument : Arguments) {
    Pointers.push_back(Argument.c_str());
  }
  const TCliParse Parse = ParseCommandLine(Pointers);
  if (!Parse.Error.empty()) {
    SayError(Parse.Error);
    SayError("try 'velloran-cli --help' for more information");
    return kExitUsage;
  }
  try {
    return Run(Parse.Options);
  } catch (const TClosedPipe&) {
    EndByClosedPipe();
  } catch (const TIoError& Error) {
    SayError(Error.what());
  } catch (const std::bad_alloc&) {
    SayError("out of memory");
  }
  return kExitIoError;
}
