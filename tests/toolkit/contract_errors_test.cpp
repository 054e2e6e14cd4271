// An exception that escapes a handler run from the event loop reaches the
// error box, titled with the application title; EAbort shows nothing; the
// program goes on.

#include <functional>
#include <string>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/SysUtils.h"

namespace {

class ErrorContractTest : public ContractFixture {
protected:
  // Installs Handler on one kind of event of Form and makes that event
  // happen once through the backend.
  using TSource = std::function<void(ErrorContractTest&, TForm&, std::function<void()> Handler)>;

  static void ByClick(ErrorContractTest& Test, TForm& Form, std::function<void()> Handler) {
    TPanel& Panel = Test.Add<TPanel>(Form, 10, 10, 80, 20);
    Panel.OnClick = [Handler](TObject*) { Handler(); };
    ASSERT_TRUE(Drive().ShowActive(Form));
    Drive().ClickAt(Panel, 5, 5);
    Drive().PumpMessages(0);
  }
  static void ByPaint(ErrorContractTest&, TForm& Form, std::function<void()> Handler) {
    Form.OnPaint = [Handler](TObject*) { Handler(); };
    ASSERT_TRUE(Drive().ShowActive(Form));
    Drive().GrabPixels(Form);
    Form.OnPaint = nullptr;
  }
  static void ByTimer(ErrorContractTest&, TForm& Form, std::function<void()> Handler) {
    auto* Timer = new TTimer(&Form);
    Timer->SetInterval(1);
    bool Ticked = false;
    Timer->SetOnTimer([Timer, Handler, &Ticked](TObject*) {
      Timer->SetEnabled(false);
      Ticked = true;
      Handler();
    });
    ASSERT_TRUE(Drive().PumpUntil([&Ticked] { return Ticked; }));
  }
};

TEST_F(ErrorContractTest, HandlerExceptionsReachTheErrorBoxOnlyUnlessAborted) {
  struct TRow {
    const char* Name;
    TSource Source;
  };
  const TRow Sources[] = {{"click", ByClick}, {"paint", ByPaint}, {"timer", ByTimer}};
  for (const TRow& Row : Sources) {
    SCOPED_TRACE(Row.Name);
    ErrorBoxRecorder::Clear();
    Row.Source(*this, NewForm(), [] { throw Exception("Out of system resources"); });
    ASSERT_EQ(ErrorBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxRecorder::Boxes()[0].Title, Application->Title());
    EXPECT_EQ(ErrorBoxRecorder::Boxes()[0].Text, "Out of system resources");

    // The loop goes on and runs the next handler; an abort says nothing.
    ErrorBoxRecorder::Clear();
    bool Ran = false;
    Row.Source(*this, NewForm(), [&Ran] {
      Ran = true;
      Abort();
    });
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(ErrorBoxRecorder::Boxes().empty());
  }
}

} // namespace
