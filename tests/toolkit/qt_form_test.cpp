// Forms on Qt: client size, showing and closing, focus on activation,
// scroll bars, docking and minimising with the main form.

#include <QScrollBar>
#include <QStyle>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

class QtFormTest : public QtFormFixture {
protected:
  // Returns the application's main form, creating one with a 465 x 181 frame only when none
  // exists, so every caller gets the same form.
  static TForm& MainForm() {
    if (Application->MainForm() == nullptr) {
      TForm* Main = nullptr;
      Application->CreateForm(Main);
      Main->SetBounds(10, 10, 465, 181);
    }
    return static_cast<TForm&>(*Application->MainForm());
  }

  // Looks only at the form's direct children and returns the first scroll bar with that
  // orientation, or nullptr if there is none; the tests dereference the result, so both bars are
  // expected to exist even while hidden.
  static QScrollBar* Bar(TForm& Form, Qt::Orientation Orientation) {
    for (QScrollBar* Bar : QtWidget(Form)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
      if (Bar->orientation() == Orientation) {
        return Bar;
      }
    }
    return nullptr;
  }
};

TEST_F(QtFormTest, ClientSizeIsTheOuterSizeLessTheFrame) {
  struct TRow {
    int Width, Height, ClientWidth, ClientHeight;
  };
  // The client is 8 pixels narrower and 27 shorter than the frame: 465 x 181 gives 457 x 154 and
  // 333 x 271 gives 325 x 244, the same before and after showing.
  for (const TRow& Row : {TRow{465, 181, 457, 154}, TRow{333, 271, 325, 244}}) {
    TForm& Form = NewForm(Row.Width, Row.Height);
    EXPECT_EQ(Form.ClientWidth(), Row.ClientWidth);
    EXPECT_EQ(Form.ClientHeight(), Row.ClientHeight);
    ShowActive(Form);
    EXPECT_EQ(Form.ClientWidth(), Row.ClientWidth);
    EXPECT_EQ(Form.ClientHeight(), Row.ClientHeight);
    EXPECT_EQ(QtClientWidget(Form)->size(), QSize(Row.ClientWidth, Row.ClientHeight));
  }
}

TEST_F(QtFormTest, ShowingAShownFormDoesNothingAndAHiddenOneComesBackAsItWas) {
  TForm& Other = NewForm(333, 271);
  Other.SetCaption("About");
  TForm& Form = NewForm();
  ShowActive(Other);
  ShowActive(Form);

  // Show on a form that is already shown must not bring it forward, so Form stays the active
  // window.
  Other.Show();
  QApplication::processEvents();
  EXPECT_TRUE(QtWidget(Form)->isActiveWindow());

  // Resized by the user, hidden, shown again: same size, and active.
  QtWidget(Other)->resize(300, 200);
  // Resizing the Qt window sets the client size, and the toolkit's outer size adds the frame back:
  // 300 + 8 = 308 and 200 + 27 = 227.
  EXPECT_EQ(Other.Width(), 308);
  EXPECT_EQ(Other.Height(), 227);
  Other.Hide();
  EXPECT_FALSE(QtWidget(Other)->isVisible());
  ShowActive(Other);
  EXPECT_EQ(QtWidget(Other)->size(), QSize(300, 200));
  EXPECT_EQ(QtWidget(Other)->windowTitle(), "About");
}

TEST_F(QtFormTest, ClosingAFormOtherThanTheMainOneHidesIt) {
  TForm& Form = NewForm();
  ShowActive(Form);
  QtWidget(Form)->close();
  EXPECT_FALSE(Form.Visible());
  EXPECT_FALSE(QtWidget(Form)->isVisible());
}

TEST_F(QtFormTest, ActivationFocusesTheFirstTabStopThenTheLastFocusedControl) {
  TForm& Form = NewForm();
  TPanel& Panel = Add<TPanel>(Form, 5, 127, 86, 21);
  TEdit& First = Add<TEdit>(Form, 5, 5, 200, 21);
  TMemo& Second = Add<TMemo>(Form, 5, 30, 200, 71);
  // Panel gets tab order 0, yet the test expects activation to focus First.
  Panel.SetTabOrder(0);
  ShowActive(Form);
  EXPECT_TRUE(First.Focused());

  Second.SetFocus();
  TForm& Other = NewForm();
  ShowActive(Other);
  // Another form's activation takes the focus away; reactivating Form must restore Second, the
  // control last focused there, rather than First.
  EXPECT_FALSE(Second.Focused());
  QtWidget(Form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form)));
  EXPECT_TRUE(Second.Focused());

  // Hidden, it hands the activation on; shown again, it takes it back.
  Form.Hide();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Other)));
  ShowActive(Form);
  EXPECT_TRUE(Second.Focused());
}

TEST_F(QtFormTest, ScrollBarsAppearWhenTheClientIsSmallerThanTheControls) {
  const int Extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  struct TRow {
    int Width, Height;
    bool Horz, Vert;
  };
  // The panel is 300 x 100, and without bars the client is Width - 8 by Height - 27. So 320 x 150
  // gives 312 x 123 and needs no bar, while 250 x 150 leaves 242 across and needs the horizontal
  // bar. In 320 x 110 the client is only 83 high, so the vertical bar appears, takes Extent from
  // the 312 width, and the row expects the horizontal bar to follow.
  const TRow Rows[] = {
      {320, 150, false, false}, {250, 150, true, false}, {320, 110, true, true},
      {400, 110, false, true},  {200, 100, true, true},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(testing::Message() << Row.Width << " x " << Row.Height);
    TForm& Form = NewForm(Row.Width, Row.Height);
    TPanel& Panel = Add<TPanel>(Form, 0, 0, 300, 100);
    ShowActive(Form);
    EXPECT_EQ(Bar(Form, Qt::Horizontal)->isVisible(), Row.Horz);
    EXPECT_EQ(Bar(Form, Qt::Vertical)->isVisible(), Row.Vert);
    EXPECT_EQ(Form.ClientWidth(), Row.Width - 8 - (Row.Vert ? Extent : 0));
    EXPECT_EQ(Form.ClientHeight(), Row.Height - 27 - (Row.Horz ? Extent : 0));
    // Scrolled to the end, the control's far corner meets the client's.
    Bar(Form, Qt::Horizontal)->setValue(Bar(Form, Qt::Horizontal)->maximum());
    Bar(Form, Qt::Vertical)->setValue(Bar(Form, Qt::Vertical)->maximum());
    // Where the panel fits, the corner stays at 300 or 100 unscrolled; where it does not,
    // scrolling to the maximum puts the corner exactly on the client's edge.
    const QPoint Corner = QtWidget(Panel)->mapTo(QtClientWidget(Form), QPoint(300, 100));
    EXPECT_EQ(Corner.x(), std::min(300, Form.ClientWidth()));
    EXPECT_EQ(Corner.y(), std::min(100, Form.ClientHeight()));
  }
}

TEST_F(QtFormTest, BottomDockedControlKeepsItsHeightAndSpansTheClient) {
  TForm& Form = NewForm(333, 271);
  Add<TMemo>(Form, 8, 6, 308, 200);
  // Placed by the first show, then by every resize.
  TMemo& Docked = Add<TMemo>(Form, 20, 20, 10, 17);
  // Aligned to the bottom, the 10 x 17 memo placed at 20, 20 keeps only its height.
  Docked.SetAlign(alBottom);
  ShowActive(Form);
  for (const QSize Size : {QSize(325, 244), QSize(400, 300), QSize(250, 150)}) {
    SCOPED_TRACE(testing::Message() << Size.width() << " x " << Size.height());
    QtWidget(Form)->resize(Size);
    EXPECT_EQ(Docked.Left(), 0);
    // The docked memo sits flush with the client's bottom edge: a 400 x 300 client with no scroll
    // bar gives Top 283 and Width 400.
    EXPECT_EQ(Docked.Top(), Form.ClientHeight() - 17);
    EXPECT_EQ(Docked.Width(), Form.ClientWidth());
    EXPECT_EQ(Docked.Height(), 17);
    // The Qt widget's geometry must match the toolkit's numbers too, not only the stored bounds.
    EXPECT_EQ(QtWidget(Docked)->geometry(),
              QRect(0, Form.ClientHeight() - 17, Form.ClientWidth(), 17));
  }
}

TEST_F(QtFormTest, MinimisingTheMainFormTakesTheOtherShownFormsWithIt) {
  TForm& Main = MainForm();
  TForm& Shown = NewForm();
  TForm& Hidden = NewForm();
  ShowActive(Main);
  ShowActive(Shown);

  // Minimising the main form hides the other shown form on screen, while its Visible() stays true.
  QtWidget(Main)->showMinimized();
  EXPECT_FALSE(QtWidget(Shown)->isVisible());
  EXPECT_TRUE(Shown.Visible());

  // Restoring brings back only the forms that were shown, so Hidden, never shown, stays hidden.
  QtWidget(Main)->showNormal();
  EXPECT_TRUE(QtWidget(Shown)->isVisible());
  EXPECT_FALSE(QtWidget(Hidden)->isVisible());
  Main.Hide();
}

} // namespace
