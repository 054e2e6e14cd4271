// Damaged layouts: each fault raises EReadError naming the layout, the line
// and the offending name.
#include <memory>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"

namespace {

// The class the bindings are made for. A top object naming any other class fails, as the "wrong
// top class" case shows.
class TLayoutForm : public TForm {
public:
  using TForm::TForm;
};

// "Name" in quotes, built by appending: g++ 12 at -O3 warns falsely
// (-Wrestrict) on "\"" + std::string(...).
std::string Quoted(std::string_view Name) {
  std::string Text;
  Text.reserve(Name.size() + 2);
  Text += '"';
  Text += Name;
  Text += '"';
  return Text;
}

// Reads Text into a fresh form with one field and two handlers; returns the
// error's message, or nothing when the layout reads.
std::string ReadError(const std::string& Text) {
  // Each call builds a new form and new bindings, so no case depends on objects another case
  // created.
  auto Form = std::make_unique<TLayoutForm>(nullptr);
  TPanel* Panel1 = nullptr;
  TLayoutBindings Bindings("TLayoutForm");
  // Panel1 is a bound field, so a layout that never creates it fails with "field never filled".
  // Binding both handlers lets the cases tell an unknown handler from one of the wrong kind.
  Bindings.Field("Panel1", Panel1)
      .Handler("Panel1Click", [](TObject*) {})
      .Handler("Panel1MouseDown", [](TObject*, TMouseButton, TShiftState, int, int) {});
  try {
    // "Faulty" is the layout name that each message must start with.
    ReadLayout(*Form, "Faulty", Text, Bindings);
  } catch (const EReadError& Error) {
    return Error.Message();
  }
  // An empty result means no EReadError was raised.
  return "";
}

// The sound layout that every case below damages in one place.
std::string Sound(const std::string& PanelLine = "OnClick = Panel1Click") {
  return "object Form1: TLayoutForm\n"
         "  object Panel1: TPanel\n"
         "    " +
         PanelLine +
         "\n"
         "  end\n"
         "end\n";
}

TEST(LayoutErrors, TheSoundLayoutReads) {
  EXPECT_EQ(ReadError(Sound()), "");
}

// Line is the line number the message must name, and Name is the text that must appear inside
// double quotes.
struct ErrorCase {
  const char* Fault;
  std::string Text;
  int Line;
  const char* Name;
};

TEST(LayoutErrors, NameTheLayoutTheLineAndTheName) {
  const ErrorCase Cases[] = {
      {"wrong top class", "object Form1: TForm2\nend\n", 1, "TForm2"},
      {"unknown class", "object Form1: TLayoutForm\n  object Panel1: TPanal\n  end\nend\n", 2,
       "TPanal"},
      {"class a layout cannot create",
       "object Form1: TLayoutForm\n  object Panel1: TPanel\n  end\n  object Form2: TForm\n"
       "  end\nend\n",
       4, "TForm"},
      {"unknown property", Sound("Bevel = 1"), 3, "Bevel"},
      {"unknown sub-property", Sound("Font.Weight = 700"), 3, "Font.Weight"},
      {"sub-property of a plain value", Sound("Left.Value = 1"), 3, "Left.Value"},
      {"unknown handler", Sound("OnClick = Panel1Clik"), 3, "Panel1Clik"},
      {"handler of the wrong kind", Sound("OnClick = Panel1MouseDown"), 3, "Panel1MouseDown"},
      {"handler given as a string", Sound("OnClick = 'Panel1Click'"), 3, "OnClick"},
      {"unknown field",
       "object Form1: TLayoutForm\n  object Panel1: TPanel\n  end\n  object Panel2: TPanel\n"
       "  end\nend\n",
       4, "Panel2"},
      {"field of another class", "object Form1: TLayoutForm\n  object Panel1: TLabel\n  end\nend\n",
       2, "Panel1"},
      {"field never filled", "object Form1: TLayoutForm\n  Caption = 'x'\nend\n", 3, "Panel1"},
      {"duplicate name",
       "object Form1: TLayoutForm\n  object Panel1: TPanel\n  end\n  object Panel1: TPanel\n"
       "  end\nend\n",
       4, "Panel1"},
      {"value of the wrong kind", Sound("Left = 'five'"), 3, "Left"},
      {"number out of range", Sound("Left = $FFFFFFFF"), 3, "Left"},
      {"number too large", Sound("Left = 99999999999"), 3, "Left"},
      {"unknown enumeration value", Sound("BevelOuter = bvSunken"), 3, "bvSunken"},
      {"shortcut without a key", Sound("ShortCut = 'Alt+'"), 3, "ShortCut"},
      {"shortcut of an unknown key", Sound("ShortCut = 'Alt+Pause'"), 3, "ShortCut"},
      {"shortcut number out of range", Sound("ShortCut = 65536"), 3, "ShortCut"},
      {"unknown set member", Sound("Font.Style = [fsBold, fsHeavy]"), 3, "fsHeavy"},
      {"unterminated string", Sound("Caption = 'Encode"), 3, "Caption"},
      {"bad binary", Sound("Caption = {0A 1G}"), 3, "Caption"},
      {"binary with an odd digit count", Sound("Caption = {0A1}"), 3, "Caption"},
      {"unterminated binary",
       "object Form1: TLayoutForm\n  object Panel1: TPanel\n    Caption = {0A\n", 3, "Caption"},
      {"missing end", "object Form1: TLayoutForm\n  object Panel1: TPanel\n  end\n", 3, "Form1"},
      {"missing end of a nested object",
       "object Form1: TLayoutForm\n  object Panel1: TPanel\n    Caption = 'x'\n", 3, "Panel1"},
      {"missing =", Sound("Caption 'x'"), 3, "Caption"},
      {"invalid UTF-8", Sound("Caption = '\xC3('"), 3, "Caption"},
  };
  for (const ErrorCase& Case : Cases) {
    SCOPED_TRACE(Case.Fault);
    const std::string Message = ReadError(Case.Text);
    // Only the message's prefix and the quoted name are checked, so the rest of the wording can
    // change.
    EXPECT_THAT(Message, ::testing::StartsWith("Layout \"Faulty\", line " +
                                               std::to_string(Case.Line) + ": "));
    EXPECT_THAT(Message, ::testing::HasSubstr(Quoted(Case.Name)));
  }
}

} // namespace
