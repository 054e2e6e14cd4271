#pragma once
// The main window: source box, result area, terms-of-use text, status line
// and the four button panels.

#include <string>
#include <string_view>

#include "background/dxfBackGround.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/abfControls.h"

class TForm1 : public TForm {
public:
  TPanel* Panel1 = nullptr;
  TdxfBackGround* dxfBackGround1 = nullptr;
  TPanel* Panel2 = nullptr;
  TabfEdit* abfEdit1 = nullptr;
  TMemo* Memo1 = nullptr;
  TPanel* Panel3 = nullptr;
  TLabel* Label1 = nullptr;
  TTimer* Timer1 = nullptr;
  TMemo* Memo2 = nullptr;
  TPanel* Panel5 = nullptr;

  void Panel1Click(TObject* Sender);
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2Click(TObject* Sender);
  void abfEdit1Click(TObject* Sender);
  void Memo1Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Panel3Click(TObject* Sender);
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel5MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel5Click(TObject* Sender);

  explicit TForm1(TComponent* AOwner);
  // Built from another text of its layout (tests read damaged ones).
  TForm1(TComponent* AOwner, std::string_view LayoutText);

private:
  // Encode and Decode differ only in the conversion, which writes at Out,
  // with room for Room(Source.Size()) bytes, and says how many it wrote.
  void PlaceResult(std::size_t (*Room)(std::size_t Size),
                   std::size_t (*Convert)(const TTextSnapshot& Source, char* Out));
};

extern TForm1* Form1;
