// Construction and destruction of the component: the hooks on its form, the
// one-per-form rule, owners that are not forms, and its settings objects.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/background/BackgroundTest.h"
#include "toolkit/SysUtils.h"

namespace {

// Counts occurrences rather than testing membership, because the list keeps duplicates (see
// FormListEntries), so a form entered twice would count 2.
int Entries(TForm* Form) {
  return int(std::count(BkCount->Forms().begin(), BkCount->Forms().end(), Form));
}

// Runs Construct and returns the message of the exception of type E it raised.
template <class E, class F> std::string FailureOf(F Construct) {
  // An exception of any other type escapes to the test body and fails it there; returning a fixed
  // text when nothing was thrown lets EXPECT_EQ print a readable mismatch.
  try {
    Construct();
  } catch (const E& Error) {
    return Error.Message();
  }
  return "(no exception)";
}

// At 250 x 100 the default gradient fills one band a row, so 100 fills. The fill count read inside
// the old paint handler shows that the component paints first and only then chains. Freeing the
// component is expected to leave both form handlers empty, not to put the old ones back.
TEST_F(BackgroundTest, ChainsToTheFormsOwnHandlersAndUnhooksWhenFreed) {
  ASSERT_TRUE(SetClientSize(250, 100));
  std::vector<std::string> Log;
  Form->OnPaint = [&](TObject* Sender) {
    Log.push_back("old paint after " + std::to_string(Recorder.Fills.size()) + " fills");
    EXPECT_EQ(Sender, Form.get());
  };
  Form->OnResize = [&](TObject* Sender) {
    Log.push_back("old resize");
    EXPECT_EQ(Sender, Form.get());
  };
  TdxfBackGround* Background = Place();
  EXPECT_EQ(Entries(Form.get()), 1);

  Paint();
  Form->DoResize();
  Paint();
  EXPECT_EQ(Log, (std::vector<std::string>{"old paint after 100 fills", "old resize",
                                           "old paint after 100 fills"}));

  delete Background;
  EXPECT_FALSE(Form->OnPaint);
  EXPECT_FALSE(Form->OnResize);
  EXPECT_EQ(Entries(Form.get()), 0);
}

TEST_F(BackgroundTest, SecondComponentIsRefusedAndTheFirstStaysHooked) {
  ASSERT_TRUE(SetClientSize(250, 100));
  TdxfBackGround* First = Place();
  // Taken after the first component is placed, so that a refused second one can be shown not to
  // stay among the form's components.
  const int Components = Form->ComponentCount();

  EXPECT_EQ(FailureOf<Exception>([&] { Place(); }),
            "Form should have only a single TdxfBackGround");

  EXPECT_EQ(Form->ComponentCount(), Components);
  EXPECT_EQ(Entries(Form.get()), 1);
  EXPECT_EQ(Paint().Fills.size(), 100u);
  // With one frame, a tick wraps the index back to 0, so red shows that the first component's
  // timer and paint still work after the refusal.
  First->BkAnimate()->SetImageList(ImageListOf({clRed}));
  First->BkAnimate()->Timer()->DoTimer();
  EXPECT_EQ(FirstTile(), clRed);

  delete First;
  EXPECT_FALSE(Form->OnPaint);
  EXPECT_FALSE(Form->OnResize);
  EXPECT_EQ(Entries(Form.get()), 0);
}

// A window that is not a TForm.
class TPlainForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};

// Two owners are tried, a bare component and a custom form that is not a TForm. Both are refused
// with EInvalidCast, and neither owner gains a component. The form list is untouched, and the
// plain form's own paint handler stays in place and still runs.
TEST(BackgroundOwner, OwnerThatIsNoFormIsAnInvalidTypecast) {
  const std::size_t Listed = BkCount->Forms().size();
  TComponent Component(nullptr);
  TPlainForm Plain(nullptr);
  int OwnPaints = 0;
  Plain.OnPaint = [&](TObject*) { ++OwnPaints; };

  // The cast gives the braced list a single element type, TComponent*.
  for (TComponent* Owner : {&Component, static_cast<TComponent*>(&Plain)}) {
    const int Before = Owner->ComponentCount();
    EXPECT_EQ(FailureOf<EInvalidCast>([&] { new TdxfBackGround(Owner); }),
              "Invalid class typecast");
    EXPECT_EQ(Owner->ComponentCount(), Before);
  }
  EXPECT_EQ(BkCount->Forms().size(), Listed);
  ASSERT_TRUE(Plain.OnPaint);
  Plain.OnPaint(&Plain);
  EXPECT_EQ(OwnPaints, 1);
}

// A null owner raises a plain Exception with its own message. The list size is checked to show
// that nothing was entered before the refusal.
TEST(BackgroundOwner, NoOwnerIsRefusedBeforeAnythingIsListed) {
  const std::size_t Listed = BkCount->Forms().size();
  EXPECT_EQ(FailureOf<Exception>([] { new TdxfBackGround(nullptr); }),
            "TdxfBackGround needs a form as its owner");
  EXPECT_EQ(BkCount->Forms().size(), Listed);
}

// The form list exists before any form and outlives them all; a component
// made while the module is down is refused instead of touching a list that
// is not there.
TEST(BackgroundModule, FormListOutlivesTheForms) {
  ASSERT_NE(BkCount, nullptr);
  // Shuts down the module that the global environment started. The test brings it back up before
  // it ends, because later tests and the environment's TearDown expect it to be running.
  dxfBackGroundFinalization();
  EXPECT_EQ(BkCount, nullptr);
  {
    TForm Early(nullptr);
    Early.OnPaint = [](TObject*) {};
    // The refusal leaves the form's paint handler and its component list as they were.
    EXPECT_EQ(FailureOf<Exception>([&] { new TdxfBackGround(&Early); }),
              "The dxfBackGround module has not been started");
    EXPECT_TRUE(Early.OnPaint);
    EXPECT_EQ(Early.ComponentCount(), 0);
  }

  dxfBackGroundInitialization();
  ASSERT_NE(BkCount, nullptr);
  EXPECT_TRUE(BkCount->Forms().empty());
  auto* Form = new TForm(nullptr);
  new TdxfBackGround(Form);
  EXPECT_TRUE(BkCount->FormExists(Form));
  // The form frees its component, which takes its entry out of the list.
  delete Form;
  EXPECT_TRUE(BkCount->Forms().empty());
}

// AddForm keeps duplicates, and RemoveForm drops only the first match and does nothing when there
// is none: A, B, A becomes B, A, then B, and a third removal changes nothing.
TEST(BackgroundModule, FormListEntries) {
  TdxfBkCount List;
  TForm A(nullptr);
  TForm B(nullptr);
  List.AddForm(&A);
  List.AddForm(&B);
  List.AddForm(&A);
  List.RemoveForm(&A);
  EXPECT_EQ(List.Forms(), (std::vector<TForm*>{&B, &A}));
  List.RemoveForm(&A);
  List.RemoveForm(&A);
  EXPECT_EQ(List.Forms(), (std::vector<TForm*>{&B}));
  EXPECT_FALSE(List.FormExists(&A));
  EXPECT_TRUE(List.FormExists(&B));
}

// The navy picture is 100 x 100 on a 250 x 150 client, so the fallback tiles 3 columns by 2 rows,
// 6 draws. Freeing the list also clears the component's pointer to it.
TEST_F(BackgroundTest, FreeingTheImageListInUseFallsBackToThePicture) {
  ASSERT_TRUE(SetClientSize(250, 150));
  TdxfBackGround* Background = Place();
  Background->SetBkPicture(SolidPicture(100, 100, clNavy).get());
  TImageList* List = ImageListOf({clRed});
  Background->BkAnimate()->SetImageList(List);
  ASSERT_EQ(FirstTile(), clRed);

  delete List;

  EXPECT_EQ(Background->BkAnimate()->ImageList(), nullptr);
  EXPECT_EQ(FirstTile(), clNavy);
  EXPECT_EQ(Recorder.Draws.size(), 6u);
}

// On assignment, the list's background and blend colours take the form's colour, so a fully
// transparent frame shows as navy.
TEST_F(BackgroundTest, ImageListTakesTheFormsColourWhenAssigned) {
  Form->SetColor(clNavy);
  TdxfBackGround* Background = Place();
  TImageList* List = ImageListOf({});
  List->Add(SolidBitmap(10, 10, clNone)); // fully transparent

  Background->BkAnimate()->SetImageList(List);
  EXPECT_EQ(List->BkColor(), clNavy);
  EXPECT_EQ(List->BlendColor(), clNavy);
  ASSERT_TRUE(SetClientSize(20, 20));
  EXPECT_EQ(FirstTile(), clNavy);

  // Assigning the list it already has changes nothing.
  Form->SetColor(clYellow);
  // Reassigning the same list leaves its colours alone, so it stays navy although the form is now
  // yellow.
  Background->BkAnimate()->SetImageList(List);
  EXPECT_EQ(List->BkColor(), clNavy);
}

TEST_F(BackgroundTest, PictureIsCopiedNotShared) {
  TdxfBackGround* Background = Place();
  auto Source = SolidPicture(100, 100, clNavy);
  Background->SetBkPicture(Source.get());
  // Clearing the source's graphic after the call leaves the component's picture at width 100, so
  // the picture was copied.
  Source->SetGraphic(nullptr);
  EXPECT_EQ(Background->BkPicture()->Width(), 100);

  // A null picture clears the graphic but keeps a picture object.
  Background->SetBkPicture(nullptr);
  EXPECT_EQ(Background->BkPicture()->Graphic(), nullptr);
}

// Settings objects handed over whole are used as they are: not tied to the
// component, its form or its timer.
TEST_F(BackgroundTest, ReplacedSettingsObjectsAreUsedUntied) {
  ASSERT_TRUE(SetClientSize(250, 10));
  int OldResizes = 0;
  Form->OnResize = [&](TObject*) { ++OldResizes; };
  TdxfBackGround* Background = Place();

  auto Colors = std::make_unique<TdxfBkColor>();
  TdxfBkColor* Given = Colors.get();
  Given->SetBeginColor(clYellow);
  // The object passed in becomes the component's own, as the same pointer, and its begin colour
  // paints the first band.
  Background->SetBkColor(std::move(Colors));
  EXPECT_EQ(Background->BkColor(), Given);
  ASSERT_FALSE(Paint().Fills.empty());
  EXPECT_EQ(Recorder.Fills.front().Color, clYellow);
  Given->SetEndColor(clNavy);
  // Changing a colour on the handed-over object does not go through the form's resize handler.
  EXPECT_EQ(OldResizes, 0);

  auto Animate = std::make_unique<TdxfBkAnimate>();
  TdxfBkAnimate* GivenAnimate = Animate.get();
  TImageList* List = ImageListOf({clRed, clLime});
  GivenAnimate->SetImageList(List);
  Background->SetBkAnimate(std::move(Animate));
  EXPECT_EQ(Background->BkAnimate(), GivenAnimate);
  // Handed over with its list already set, the animation object leaves the list's colour unset and
  // has no timer handler. Its first frame still paints red without a tick.
  EXPECT_EQ(List->BkColor(), clNone);
  EXPECT_FALSE(GivenAnimate->Timer()->OnTimer());
  EXPECT_EQ(FirstTile(), clRed);

  // Without settings objects the component paints nothing of its own.
  Background->SetBkAnimate(nullptr);
  Background->SetBkColor(nullptr);
  // Calling the timer handler with both settings objects gone must not paint, and the next paint
  // records neither fills nor draws.
  Background->AnimateTimer(nullptr);
  EXPECT_TRUE(Paint().Fills.empty());
  EXPECT_TRUE(Recorder.Draws.empty());
}

} // namespace
