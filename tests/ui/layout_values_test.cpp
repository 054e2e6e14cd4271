// The windows' layouts with their values changed: every integer property
// at the limits of an int, and a second background component. Each text
// either loads or fails with an EReadError that names the layout, the line
// and the property; under the sanitizers nothing may overflow on the way.
#include <climits>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "tests/ui/WindowsFixture.h"
#include "toolkit/Layout.h"

extern const std::string_view Unit1Layout;
extern const std::string_view Unit2Layout;

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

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

struct Window {
  const char* Name;
  // The compiled-in text (filled in before main, so taken by address).
  const std::string_view* Layout;
  // Builds the window from Text and frees it again.
  std::function<void(std::string_view Text)> Build;
};

const Window Windows[] = {
    {"Unit1", &Unit1Layout,
     [](std::string_view Text) { std::make_unique<TForm1>(nullptr, Text).reset(); }},
    {"Unit2", &Unit2Layout,
     [](std::string_view Text) { std::make_unique<TForm2>(nullptr, Text).reset(); }},
};

std::vector<std::string> Lines(std::string_view Text) {
  std::vector<std::string> Result;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string_view::npos; Start = End + 1) {
    Result.emplace_back(Text.substr(Start, End - Start));
  }
  Result.emplace_back(Text.substr(Start));
  return Result;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) {
    Text += Line + "\n";
  }
  return Text;
}

// The error that building Text raises, or empty when it loads.
std::string ErrorOf(const Window& W, const std::string& Text) {
  try {
    W.Build(Text);
  } catch (const EReadError& Error) {
    return Error.Message();
  }
  return "";
}

using LayoutValuesTest = WindowsTest;

TEST_F(LayoutValuesTest, EveryIntegerPropertyAtTheLimitsLoadsOrNamesLayoutLineAndProperty) {
  const std::regex IntegerLine(R"(^(\s*)([A-Za-z][A-Za-z0-9.]*) = -?[0-9]+\s*$)");
  const long long Values[] = {INT_MIN, -1, 0, INT_MAX};
  for (const Window& W : Windows) {
    const std::vector<std::string> Original = Lines(*W.Layout);
    int Swept = 0;
    for (std::size_t Index = 0; Index < Original.size(); ++Index) {
      std::smatch Match;
      if (!std::regex_match(Original[Index], Match, IntegerLine)) {
        continue;
      }
      ++Swept;
      const std::string Property = Match[2];
      for (const long long Value : Values) {
        std::vector<std::string> Changed = Original;
        Changed[Index] = std::string(Match[1]) + Property + " = " + std::to_string(Value);
        SCOPED_TRACE(std::string(W.Name) + " line " + std::to_string(Index + 1) + ": " +
                     Changed[Index]);
        const std::string Error = ErrorOf(W, Joined(Changed));
        // Zero is a sound value of every integer property. Only the speed
        // takes any value (the component clamps it), and a timer's interval
        // any up to INT_MAX; places, sizes and font heights stay far from
        // both ends.
        const bool AnyValue = Property == "BkAnimate.Speed";
        if (Value == 0) {
          EXPECT_EQ(Error, "");
        } else if (Value == INT_MIN && !AnyValue) {
          EXPECT_NE(Error, "");
        } else if (Value == INT_MAX && !AnyValue && Property != "Interval") {
          EXPECT_NE(Error, "");
        }
        if (!Error.empty()) {
          EXPECT_THAT(Error, StartsWith("Layout \"" + std::string(W.Name) + "\", line " +
                                        std::to_string(Index + 1) + ": "));
          EXPECT_THAT(Error, HasSubstr(Quoted(Property)));
        }
      }
    }
    EXPECT_GT(Swept, 20) << W.Name;
  }
}

TEST_F(LayoutValuesTest, ASecondBackgroundComponentIsNamedWhereverItStands) {
  const std::string Second = "  object Timer1: TdxfBackGround\n  end";
  const std::vector<std::string> Original = Lines(Unit1Layout);
  std::size_t First = 0;
  std::size_t Timer = 0;
  for (std::size_t Index = 0; Index < Original.size(); ++Index) {
    if (Original[Index] == "  object dxfBackGround1: TdxfBackGround") {
      First = Index;
    } else if (Original[Index] == "  object Timer1: TTimer") {
      Timer = Index;
    }
  }
  ASSERT_GT(First, 0u);
  ASSERT_GT(Timer, First);

  // After the first one: the component refuses, and the reader says where.
  std::vector<std::string> After = Original;
  After[Timer] = "  object Timer1: TdxfBackGround";
  EXPECT_EQ(ErrorOf(Windows[0], Joined(After)),
            "Layout \"Unit1\", line " + std::to_string(Timer + 1) +
                ": cannot create \"Timer1\": Form should have only a single TdxfBackGround");

  // Before it: the field Timer1 takes no background component.
  std::vector<std::string> Before = Original;
  Before.insert(Before.begin() + static_cast<std::ptrdiff_t>(First), Second);
  const std::string Error = ErrorOf(Windows[0], Joined(Before));
  EXPECT_THAT(Error, StartsWith("Layout \"Unit1\", line " + std::to_string(First + 1) + ": "));
  EXPECT_THAT(Error, HasSubstr("\"Timer1\""));

  // The list of forms with a background is as it was.
  EXPECT_EQ(BkCount->Forms(), (std::vector<TForm*>{Form1}));
}

} // namespace
