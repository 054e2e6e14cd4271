#pragma once
// The About window: declared data only.

#include <string_view>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

class TForm2 : public TForm {
public:
  TMemo* Memo2 = nullptr;
  TMemo* Memo3 = nullptr;
  TBevel* Bevel2 = nullptr;
  TLabel* Label2 = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* Label1 = nullptr;
  TMemo* Memo4 = nullptr;

  explicit TForm2(TComponent* AOwner);
  // Built from another text of its layout (tests read damaged ones).
  TForm2(TComponent* AOwner, std::string_view LayoutText);
};

extern TForm2* Form2;
