// One-line edit boxes on Qt: text as bytes, selecting all on entry other
// than by a click, and the click handler after the caret is placed.

#include <string>

#include "toolkit/qt/QtTextView.h"

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/StdCtrls.h"

namespace {

class QtEditTest : public QtFormFixture {
protected:
  void SetUp() override {
    QtFormFixture::SetUp();
    Form = &NewForm();
    Memo = &Add<TMemo>(*Form, 5, 30, 446, 71);
    Edit = &Add<TEdit>(*Form, 5, 5, 446, 21);
    Edit->SetText("Source URL");
  }
  TTextView& Line() const { return *static_cast<TTextView*>(QtWidget(*Edit)); }

  TForm* Form = nullptr;
  TMemo* Memo = nullptr;
  TEdit* Edit = nullptr;
};

TEST_F(QtEditTest, TextKeepsEveryCharacter) {
  // Every ASCII byte and every UTF-8 sequence comes back as it went in.
  std::string Text;
  for (int B = 1; B < 0x80; ++B) {
    Text += static_cast<char>(B);
  }
  Text += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  Edit->SetText(Text);
  EXPECT_EQ(Edit->Text(), Text);

  // A byte of no UTF-8 shows as its Windows-1252 character and reads back
  // as that character's bytes.
  Edit->SetText("caf\xE9 \x80");
  EXPECT_EQ(Line().Text(), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(Edit->Text(), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(QtEditTest, EntryOtherThanByAClickSelectsAll) {
  // The first tab stop gets the focus when the form first becomes active.
  Edit->SetTabOrder(0);
  ShowActive(*Form);
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelText(), "Source URL");

  // Entered with Tab from the text area.
  Memo->SetFocus();
  ASSERT_FALSE(Edit->Focused());
  QTest::keyClick(QtWidget(*Memo), Qt::Key_Tab);
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelText(), "Source URL");

  // Entered by the program.
  Memo->SetFocus();
  ASSERT_EQ(Edit->SelText(), "");
  Edit->SetFocus();
  EXPECT_EQ(Edit->SelText(), "Source URL");

  // Entered by a click: the click places the caret and selects nothing.
  Memo->SetFocus();
  Click(*Edit, {30, 10});
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelText(), "");
}

TEST_F(QtEditTest, ClickHandlerSelectingAllWins) {
  Edit->OnClick = [this](TObject*) { Edit->SelectAll(); };
  ShowActive(*Form);
  struct TRow {
    QPoint At;
    bool SelectedBefore;
  };
  // A press inside a selection places the caret too; the handler selects
  // again after it.
  const TRow Rows[] = {{{30, 10}, false}, {{5, 10}, false}, {{30, 10}, true}, {{400, 10}, true}};
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(testing::Message() << Row.At.x() << " selected " << Row.SelectedBefore);
    if (Row.SelectedBefore) {
      Edit->SelectAll();
    } else {
      Line().Deselect();
    }
    Click(*Edit, Row.At);
    EXPECT_EQ(Edit->SelText(), "Source URL");
  }
}

} // namespace
