// Big input in the Windows program's own windows (under Wine, or on
// Windows): for each size in MB (default 1 and 10) a URL-like single line is
// put into the source box, then Encode and Decode are clicked. Each step is
// timed until the windows have handled and painted everything it caused, so
// each time is also how long the message loop stayed blocked. The results
// are checked against the codec.
//   wine bigtext_windows.exe [MB ...]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "codec/urlcodec.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/Forms.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

const std::string Unit = "https://example.com/search?q=percent%20encoding&lang=en&page=12345/";

std::string SourceOf(double MB) {
  const auto Size = std::size_t(MB * 1000000);
  std::string Source;
  Source.reserve(Size);
  while (Source.size() + Unit.size() <= Size) {
    Source += Unit;
  }
  Source += Unit.substr(0, Size - Source.size());
  return Source;
}

template <class F> double Seconds(F Step) {
  const auto Start = std::chrono::steady_clock::now();
  Step();
  Application->ProcessMessages();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Measure(double MB) {
  const std::string Source = SourceOf(MB);
  const double Paste = Seconds([&] { Form1->abfEdit1->SetText(Source); });
  std::printf("%6.2f MB  paste %7.3f s\n", MB, Paste);
  std::fflush(stdout);
  const double Encode = Seconds([] { Form1->Panel1Click(Form1->Panel1); });
  const bool EncodeRight = Clipboard()->AsText() == URLEncode(Source, true) + "\r\n";
  const double Decode = Seconds([] { Form1->Panel2Click(Form1->Panel2); });
  const bool DecodeRight = Clipboard()->AsText() == URLDecode(Source) + "\r\n";
  std::printf("%6.2f MB  paste %7.3f s  encode %7.3f s  decode %7.3f s  results %s\n", MB, Paste,
              Encode, Decode, EncodeRight && DecodeRight ? "right" : "WRONG");
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<double> Sizes;
  for (int I = 1; I < argc; ++I) {
    Sizes.push_back(std::atof(argv[I]));
  }
  if (Sizes.empty()) {
    Sizes = {1, 10};
  }
  InitializeModules();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  if (std::getenv("BIGTEXT_NOWRAP") != nullptr) {
    Form1->Memo1->SetWordWrap(false);
  }
  Form1->Show();
  Application->ProcessMessages();
  for (const double MB : Sizes) {
    Measure(MB);
  }
  Application->DestroyForms();
  FinalizeModules();
  return 0;
}
