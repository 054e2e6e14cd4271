// Mouse input reaching a control: the order of press, click and release,
// and when a press arms a click.

#include <functional>
#include <string>

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/ExtCtrls.h"

namespace {

std::string ButtonName(TMouseButton Button) {
  return Button == mbLeft ? "L" : Button == mbRight ? "R" : "M";
}

class MouseContractTest : public ContractFixture {
protected:
  void SetUp() override {
    ContractFixture::SetUp();
    Form = &NewForm();
    Panel = &Add<TPanel>(*Form, 5, 127, 86, 21);
    Panel->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
      Log += "down:" + ButtonName(Button) + (Shift.contains(ssDouble) ? "+double" : "") + "@" +
             std::to_string(X) + "," + std::to_string(Y) + " ";
    };
    Panel->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
      Log += "up:" + ButtonName(Button) + " ";
    };
    Panel->OnClick = [this](TObject*) { Log += "click "; };
    ASSERT_TRUE(Drive().ShowActive(*Form));
  }

  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  std::string Log;
};

TEST_F(MouseContractTest, GesturesRunTheHandlersInOrder) {
  struct TGesture {
    const char* Name;
    std::function<void(TPanel&)> Perform;
    const char* Expected;
  };
  const TGesture Gestures[] = {
      {"left click", [](TPanel& P) { Drive().ClickAt(P, 40, 10); }, "down:L@40,10 click up:L "},
      // The press captures the mouse: the release outside still comes here,
      // but clicks nothing.
      {"left release outside",
       [](TPanel& P) {
         Drive().PressAt(P, 40, 10, mbLeft);
         Drive().ReleaseAt(P, 200, -60, mbLeft);
       },
       "down:L@40,10 up:L "},
      {"right click", [](TPanel& P) { Drive().ClickAt(P, 40, 10, mbRight); }, "down:R@40,10 up:R "},
      {"middle click", [](TPanel& P) { Drive().ClickAt(P, 40, 10, mbMiddle); },
       "down:M@40,10 up:M "},
      // The second press of a double click arms no click.
      {"double click", [](TPanel& P) { Drive().DoubleClickAt(P, 40, 10); },
       "down:L@40,10 click up:L down:L+double@40,10 up:L "},
  };
  for (const TGesture& Gesture : Gestures) {
    SCOPED_TRACE(Gesture.Name);
    Log.clear();
    Gesture.Perform(*Panel);
    Drive().PumpMessages(0);
    EXPECT_EQ(Log, Gesture.Expected);
  }
}

} // namespace
