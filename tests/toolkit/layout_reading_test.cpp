// Reading layouts: the objects they create, the values they set and the
// fields and handlers they bind.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/graphics_bmp_writer.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/ImageList.h"
#include "toolkit/Layout.h"
#include "toolkit/Picture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/abfControls.h"

namespace {

// The class the layouts' top object names, matching the "TLayoutForm" given to the bindings.
class TLayoutForm : public TForm {
public:
  using TForm::TForm;
};

// A component of the program's own kind, with a picture among its settings.
class TPictureHolder : public TComponent {
public:
  using TComponent::TComponent;
  // Hands out the holder's own picture, and the registration below returns it as the "Picture"
  // property's object.
  TPicture* Picture() { return &FPicture; }

private:
  TPicture FPicture;
};

void RegisterPictureHolder() {
  // Registers the holder under TComponent with a factory taking the owner. Of the "Picture"
  // property's three entries, only the middle one is set: it returns the instance's picture.
  RegisterClass(
      TClassInfo("TPictureHolder", FindClass("TComponent"),
                 [](TComponent* Owner) -> TComponent* { return new TPictureHolder(Owner); }))
      .Property("Picture", {nullptr,
                            [](TPersistent& Instance) -> TPersistent* {
                              return static_cast<TPictureHolder&>(Instance).Picture();
                            },
                            nullptr});
}

// Picture data as a layout holds it, in hex lines of 32 digits.
std::string PictureDataHex(const std::vector<std::uint8_t>& File) {
  // The same layout as the picture tests use: length 7, "TBitmap", then four count bytes that
  // PutU32 fills in next.
  std::vector<std::uint8_t> Data{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0};
  PutU32(Data, 8, std::uint32_t(File.size()));
  Data.insert(Data.end(), File.begin(), File.end());
  std::string Hex;
  for (std::size_t I = 0; I < Data.size(); ++I) {
    // A line break and indent come before every 16th byte, giving 32 hex digits per line. The text
    // therefore starts on a new line after the opening brace.
    if (I % 16 == 0)
      Hex += "\n      ";
    // The high four bits are written first, so the byte 0x4D becomes "4D".
    Hex += "0123456789ABCDEF"[Data[I] >> 4];
    Hex += "0123456789ABCDEF"[Data[I] & 15];
  }
  return Hex;
}

class LayoutReading : public ::testing::Test {
protected:
  // Runs before each test so that layouts can name TPictureHolder.
  void SetUp() override { RegisterPictureHolder(); }

  // Every field and handler must be added to Bindings before Read is called.
  void Read(std::string_view Text) { ReadLayout(*Form, "Test", Text, Bindings); }

  std::unique_ptr<TLayoutForm> Form = std::make_unique<TLayoutForm>(nullptr);
  TLayoutBindings Bindings{"TLayoutForm"};
};

TEST_F(LayoutReading, CreatesObjectsInOrderOwnedByTheFormAndParentedToWindowedEnclosers) {
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* Label2 = nullptr;
  TTimer* Timer1 = nullptr;
  Bindings.Field("Panel1", Panel1)
      .Field("Label1", Label1)
      .Field("Edit1", Edit1)
      .Field("Bevel1", Bevel1)
      .Field("Label2", Label2)
      .Field("Timer1", Timer1);
  // Edit1 is created as TabfEdit but bound to a TEdit* field. Bevel1 encloses Label2 in the text.
  Read(R"(object Form1: TLayoutForm
  object Panel1: TPanel
    object Label1: TLabel
    end
    object Edit1: TabfEdit
    end
  end
  // a bevel holds no controls: what it encloses lies on the form
  object Bevel1: TBevel
    object Label2: TLabel
    end
  end
  object Timer1: TTimer
  end
end
)");

  EXPECT_EQ(Form->Name(), "Form1");
  const std::vector<TComponent*> Expected{Panel1, Label1, Edit1, Bevel1, Label2, Timer1};
  const std::vector<std::string> Names{"Panel1", "Label1", "Edit1", "Bevel1", "Label2", "Timer1"};
  // Every component, nested or not, is owned by the form and listed in layout order, so all six
  // sit directly in the form's list.
  ASSERT_EQ(Form->ComponentCount(), 6);
  for (int I = 0; I < 6; ++I) {
    SCOPED_TRACE(Names[I]);
    EXPECT_EQ(Form->Components(I), Expected[I]);
    EXPECT_EQ(Form->Components(I)->Name(), Names[I]);
    EXPECT_EQ(Form->Components(I)->Owner(), Form.get());
  }
  EXPECT_NE(dynamic_cast<TabfEdit*>(Edit1), nullptr);
  EXPECT_EQ(Panel1->Parent(), Form.get());
  EXPECT_EQ(Label1->Parent(), Panel1);
  EXPECT_EQ(Edit1->Parent(), Panel1);
  // A bevel is not a parent, so Bevel1 and the Label2 it encloses in the text both get the form as
  // their parent.
  EXPECT_EQ(Bevel1->Parent(), Form.get());
  EXPECT_EQ(Label2->Parent(), Form.get());
  ASSERT_EQ(Panel1->ControlCount(), 2);
  EXPECT_EQ(Panel1->Controls(0), Label1);
  // A control's name never becomes its caption.
  EXPECT_EQ(Label1->Caption(), "");
  EXPECT_EQ(Panel1->Caption(), "");
}

TEST_F(LayoutReading, ValuesOfEveryKindLand) {
  TPanel* Panel1 = nullptr;
  TMemo* Memo1 = nullptr;
  TEdit* Edit1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TTimer* Timer1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TPictureHolder* Holder1 = nullptr;
  Bindings.Field("Panel1", Panel1)
      .Field("Memo1", Memo1)
      .Field("Edit1", Edit1)
      .Field("Bevel1", Bevel1)
      .Field("Timer1", Timer1)
      .Field("ImageList1", ImageList1)
      .Field("Holder1", Holder1);
  BmpImage Image;
  Image.Width = 2;
  Image.Height = 3;
  Image.Values = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x808080};
  // The image is 2 by 3 at the default 24 bits. Its Values are written row by row from the top, as
  // the writer expects.
  Read(R"(object Form1: TLayoutForm
  Left = -8
  Top = $10
  ClientWidth = 457
  ClientHeight = 154
  Caption = 'It''s'#32'here'
  Color = clNavy
  Font.Name = 'Verdana'
  Font.Height = -11
  Font.Style = [fsBold, fsUnderline]
  Font.Color = clYellow
  Font.Charset = ANSI_CHARSET
  CloseOnEscape = True
  object Panel1: TPanel
    Left = 5
    Top = 127
    Width = 86
    Height = 21
    Cursor = crHandPoint
    BevelOuter = bvLowered
    BorderStyle = bsSingle
    Caption = 'Two'#13#10'lines'
    Color = $00800000
    Font.Style = []
    ParentFont = False
    ShortCut = 'Alt+E'
    LiveSetting = lsAssertive
  end
  object Memo1: TMemo
    Color = -16777211 // a system colour written as a number
    Lines.Strings = (
      'Result'
      'Z'#252'rich'
      '')
    ScrollBars = ssVertical
    WordWrap = False
    Alignment = taCenter
    Visible = False
  end
  object Edit1: TEdit
    Text = 'Zürich € ' +
      'and more'
    AccessibleName = 'Source'
    ShortCut = 16449 // Ctrl+A as a number
  end
  object Bevel1: TBevel
    Shape = bsBottomLine
    Style = bsRaised
    Align = alBottom
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 3000
  end
  object ImageList1: TImageList
    Width = 32
    Height = 24
    BkColor = clBtnFace
  end
  object Holder1: TPictureHolder
    Picture.Data = {)" +
       PictureDataHex(WriteBmp(Image)) + R"(}
  end
end
)");

  EXPECT_EQ(Form->Left(), -8);
  // $10 is hex, giving 16. The form's width and height exceed the client sizes by 8 and 27 (465 -
  // 457, 181 - 154). In 'It''s'#32'here' the doubled quote is one quote and #32 is a space.
  EXPECT_EQ(Form->Top(), 16);
  EXPECT_EQ(Form->Width(), 465);
  EXPECT_EQ(Form->Height(), 181);
  EXPECT_EQ(Form->Caption(), "It's here");
  EXPECT_EQ(Form->Color(), clNavy);
  EXPECT_EQ(Form->Font()->Name(), "Verdana");
  EXPECT_EQ(Form->Font()->Height(), -11);
  EXPECT_EQ(Form->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(Form->Font()->Color(), clYellow);
  EXPECT_EQ(Form->Font()->Charset(), ANSI_CHARSET);
  EXPECT_TRUE(Form->CloseOnEscape());

  EXPECT_EQ(Panel1->Left(), 5);
  EXPECT_EQ(Panel1->Top(), 127);
  EXPECT_EQ(Panel1->Width(), 86);
  EXPECT_EQ(Panel1->Height(), 21);
  EXPECT_EQ(Panel1->Cursor(), crHandPoint);
  EXPECT_EQ(Panel1->BevelOuter(), bvLowered);
  EXPECT_EQ(Panel1->BorderStyle(), bsSingle);
  EXPECT_EQ(Panel1->Caption(), "Two\r\nlines");
  // $00800000 in the layout must read as clNavy.
  EXPECT_EQ(Panel1->Color(), clNavy);
  EXPECT_TRUE(Panel1->Font()->Style().empty());
  EXPECT_FALSE(Panel1->ParentFont());
  // The string 'Alt+E' gives scAlt | 'E'. The number 16449 (0x4041) must equal scCtrl | 'A'.
  EXPECT_EQ(Panel1->ShortCut(), scAlt | 'E');
  EXPECT_EQ(Panel1->LiveSetting(), lsAssertive);
  // Properties the layout leaves out keep their defaults: an empty AccessibleName here and lsOff
  // for Edit1.
  EXPECT_EQ(Panel1->AccessibleName(), "");

  // -16777211 written as a number must read as clWindow.
  EXPECT_EQ(Memo1->Color(), clWindow);
  // Every line of a stored list is followed by CR LF, the last one too.
  EXPECT_EQ(Memo1->Lines()->Text(), "Result\r\nZ\xC3\xBCrich\r\n\r\n");
  EXPECT_EQ(Memo1->ScrollBars(), ssVertical);
  EXPECT_FALSE(Memo1->WordWrap());
  EXPECT_EQ(Memo1->Alignment(), taCenter);
  EXPECT_FALSE(Memo1->Visible());

  // Characters, typed or given by their code, are their UTF-8 bytes.
  EXPECT_EQ(Edit1->Text(), "Z\xC3\xBCrich \xE2\x82\xAC and more");
  // The two string pieces joined by + across lines form one value, and the typed € becomes E2 82
  // AC.
  EXPECT_EQ(Edit1->AccessibleName(), "Source");
  EXPECT_EQ(Edit1->ShortCut(), scCtrl | 'A');
  EXPECT_EQ(Edit1->LiveSetting(), lsOff);

  EXPECT_EQ(Bevel1->Shape(), bsBottomLine);
  EXPECT_EQ(Bevel1->Style(), bvRaised);
  EXPECT_EQ(Bevel1->Align(), alBottom);

  EXPECT_FALSE(Timer1->Enabled());
  EXPECT_EQ(Timer1->Interval(), 3000u);

  EXPECT_EQ(ImageList1->Width(), 32);
  EXPECT_EQ(ImageList1->Height(), 24);
  EXPECT_EQ(ImageList1->BkColor(), clBtnFace);

  // The hex picture data must load into the holder's picture as a 2 by 3 TBitmap.
  ASSERT_NE(dynamic_cast<TBitmap*>(Holder1->Picture()->Graphic()), nullptr);
  EXPECT_EQ(Holder1->Picture()->Width(), 2);
  EXPECT_EQ(Holder1->Picture()->Height(), 3);
}

TEST_F(LayoutReading, BindsHandlersByNameAndTheyRun) {
  TPanel* Panel1 = nullptr;
  TMemo* Memo1 = nullptr;
  TMemo* Memo2 = nullptr;
  TTimer* Timer1 = nullptr;
  std::vector<std::string> Calls;
  // Records the handler's name with the sender's component name, or "?" when the sender is not a
  // component.
  const auto Log = [&Calls](const char* Handler, TObject* Sender) {
    auto* Component = dynamic_cast<TComponent*>(Sender);
    Calls.push_back(std::string(Handler) + " " + (Component ? Component->Name() : "?"));
  };
  Bindings.Field("Panel1", Panel1)
      .Field("Memo1", Memo1)
      .Field("Memo2", Memo2)
      .Field("Timer1", Timer1)
      .Handler("FormPaint", [&](TObject* Sender) { Log("FormPaint", Sender); })
      .Handler("Panel1Click", [&](TObject* Sender) { Log("Panel1Click", Sender); })
      .Handler("Panel1MouseDown",
               [&](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                 Log("Panel1MouseDown", Sender);
                 EXPECT_EQ(Button, mbRight);
                 EXPECT_EQ(Shift, TShiftState{ssShift});
                 EXPECT_EQ(X, 3);
                 EXPECT_EQ(Y, 4);
               })
      .Handler("Memo1Click", [&](TObject* Sender) { Log("Memo1Click", Sender); })
      .Handler("Timer1Timer", [&](TObject* Sender) { Log("Timer1Timer", Sender); });
  Read(R"(object Form1: TLayoutForm
  OnPaint = FormPaint
  object Panel1: TPanel
    OnClick = Panel1Click
    OnMouseDown = Panel1MouseDown
  end
  object Memo1: TMemo
    OnClick = Memo1Click
  end
  object Memo2: TMemo
    OnClick = Memo1Click
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
end
)");

  // Events the layout does not set must stay empty.
  EXPECT_FALSE(Panel1->OnMouseUp);
  EXPECT_FALSE(Form->OnResize);
  Panel1->OnClick(Panel1);
  // The handler checks these arguments itself, so they must reach it unchanged.
  Panel1->OnMouseDown(Panel1, mbRight, {ssShift}, 3, 4);
  Memo1->OnClick(Memo1);
  Memo2->OnClick(Memo2);
  // A timer's OnTimer is read through a getter that returns the callable, while OnClick is called
  // directly.
  Timer1->OnTimer()(Timer1);
  Form->OnPaint(Form.get());
  // Calls are logged in the order made. Memo2's click reaches Memo1Click with Memo2 as sender, so
  // one handler serves both memos.
  EXPECT_EQ(Calls, (std::vector<std::string>{"Panel1Click Panel1", "Panel1MouseDown Panel1",
                                             "Memo1Click Memo1", "Memo1Click Memo2",
                                             "Timer1Timer Timer1", "FormPaint Form1"}));
}

} // namespace
