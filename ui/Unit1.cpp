#include "ui/Unit1.h"

#include <memory>
#include <optional>

#include "codec/urlcodec.h"
#include "toolkit/Layout.h"
#include "ui/Unit2.h"

extern const std::string_view Unit1Layout;

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm1(AOwner, Unit1Layout) {}

TForm1::TForm1(TComponent* AOwner, std::string_view LayoutText) : TForm(AOwner) {
  ReadLayout(*this, "Unit1", LayoutText,
             TLayoutBindings("TForm1")
                 .Field("Panel1", Panel1)
                 .Field("dxfBackGround1", dxfBackGround1)
                 .Field("Panel2", Panel2)
                 .Field("abfEdit1", abfEdit1)
                 .Field("Memo1", Memo1)
                 .Field("Panel3", Panel3)
                 .Field("Label1", Label1)
                 .Field("Timer1", Timer1)
                 .Field("Memo2", Memo2)
                 .Field("Panel5", Panel5)
                 .Handler("Panel1Click", Bind(this, &TForm1::Panel1Click))
                 .Handler("Panel1MouseDown", Bind(this, &TForm1::Panel1MouseDown))
                 .Handler("Panel1MouseUp", Bind(this, &TForm1::Panel1MouseUp))
                 .Handler("Panel2MouseDown", Bind(this, &TForm1::Panel2MouseDown))
                 .Handler("Panel2MouseUp", Bind(this, &TForm1::Panel2MouseUp))
                 .Handler("Panel2Click", Bind(this, &TForm1::Panel2Click))
                 .Handler("abfEdit1Click", Bind(this, &TForm1::abfEdit1Click))
                 .Handler("Memo1Click", Bind(this, &TForm1::Memo1Click))
                 .Handler("Timer1Timer", Bind(this, &TForm1::Timer1Timer))
                 .Handler("Panel3Click", Bind(this, &TForm1::Panel3Click))
                 .Handler("Panel3MouseDown", Bind(this, &TForm1::Panel3MouseDown))
                 .Handler("Panel3MouseUp", Bind(this, &TForm1::Panel3MouseUp))
                 .Handler("Panel5MouseDown", Bind(this, &TForm1::Panel5MouseDown))
                 .Handler("Panel5MouseUp", Bind(this, &TForm1::Panel5MouseUp))
                 .Handler("Panel5Click", Bind(this, &TForm1::Panel5Click)));
}

// A source of megabytes takes longer to convert than the window may stop
// answering: the conversion runs off the event loop, and requests take
// their turns, so several clicks give what they would one after the other.
// The source is read at the click.
void TForm1::PlaceResult(std::size_t (*Room)(std::size_t Size),
                         std::size_t (*Convert)(const TTextSnapshot& Source, char* Out)) {
  auto Result = std::make_shared<std::optional<TLineReplacement>>();
  Application->Requests()->Run(
      [this, Result] {
        Memo1->SetVisible(true);
        Memo2->SetVisible(false);
        // A running timer goes on: the message leaves when the first
        // countdown ends.
        Timer1->SetEnabled(true);
        Memo1->Lines()->Put(0, "");
        *Result = Memo1->Lines()->Prepare(0);
      },
      [Source = abfEdit1->TextSnapshot(), Room, Convert, Result] {
        // The result is written where the area keeps it, from the source
        // read piece by piece.
        (*Result)->Fill(Room(Source.Size()),
                        [&Source, Convert](char* Out) { return Convert(Source, Out); });
      },
      [this, Result] {
        Memo1->Lines()->Put(**Result);
        Result->reset();
        Memo1->SelectAll();
        Memo1->CopyToClipboard();
        Label1->SetCaption("The Result has been placed to the ClipBoard!");
      });
}

void TForm1::Panel1Click(TObject* /*Sender*/) {
  PlaceResult(URLEncodeRoom, [](const TTextSnapshot& Source, char* Out) {
    std::size_t Size = 0;
    Source.Pieces([&](std::string_view Piece) { Size += URLEncodeTo(Piece, true, Out + Size); });
    return Size;
  });
}

void TForm1::Panel2Click(TObject* /*Sender*/) {
  PlaceResult(URLDecodeRoom, [](const TTextSnapshot& Source, char* Out) {
    TURLDecoder Decoder(Out);
    Source.Pieces([&Decoder](std::string_view Piece) { Decoder.Add(Piece); });
    return Decoder.Finish();
  });
}

namespace {
// A button panel looks pressed from the press to the release, so the
// action runs while it still looks pressed.
void LookPressed(TPanel* Panel) {
  Panel->SetBevelOuter(bvLowered);
  Panel->SetColor(clBlue);
}

void LookRaised(TPanel* Panel) {
  Panel->SetBevelOuter(bvRaised);
  Panel->SetColor(clNavy);
}
} // namespace

void TForm1::Panel1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
  LookPressed(Panel1);
}

void TForm1::Panel1MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  LookRaised(Panel1);
}

void TForm1::Panel2MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
  LookPressed(Panel2);
}

void TForm1::Panel2MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  LookRaised(Panel2);
}

void TForm1::Panel3MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
  LookPressed(Panel3);
}

void TForm1::Panel3MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  LookRaised(Panel3);
}

void TForm1::Panel5MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
  LookPressed(Panel5);
}

void TForm1::Panel5MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  LookRaised(Panel5);
}

void TForm1::abfEdit1Click(TObject* /*Sender*/) {
  abfEdit1->SelectAll();
}

// Serves both text areas and always copies the result area, as it is once
// the requests made before the click have ended.
void TForm1::Memo1Click(TObject* /*Sender*/) {
  Application->Requests()->After([this] {
    Memo1->SelectAll();
    Memo1->CopyToClipboard();
  });
}

// A tick while a request works comes after it, as it would if the request
// had held the event loop.
void TForm1::Timer1Timer(TObject* /*Sender*/) {
  Application->Requests()->After([this] {
    Timer1->SetEnabled(false);
    Label1->SetCaption("");
  });
}

void TForm1::Panel3Click(TObject* /*Sender*/) {
  Application->Requests()->After([this] {
    Memo2->SetVisible(true);
    Memo1->SetVisible(false);
  });
}

// Showing a window that is shown already does nothing.
void TForm1::Panel5Click(TObject* /*Sender*/) {
  Form2->SetVisible(true);
}
