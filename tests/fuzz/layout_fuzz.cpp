// The layout reader on any text, through the program's own windows: a text
// either loads or raises EReadError; anything else (another exception, a
// crash, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "background/dxfBackGround.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The windows need the toolkit up; no display is needed to read them.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  FormsInitialization("layout_fuzz");
  RegisterToolkitClasses();
  dxfBackGroundInitialization();
  RegisterBackgroundClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  // The About window's layout names its class on the first line.
  const bool About = Text.substr(0, Text.find('\n')).find("TForm2") != std::string_view::npos;
  try {
    if (About) {
      TForm2 Form(nullptr, Text);
    } else {
      TForm1 Form(nullptr, Text);
    }
  } catch (const EReadError&) {
  }
  return 0;
}
