#pragma once
// A shown form with an edit box and a text area laid out as the main
// window's, for the contract tests of text.

#include "tests/toolkit/ContractFixture.h"
#include "toolkit/StdCtrls.h"

class TextContractFixture : public ContractFixture {
protected:
  void SetUp() override {
    ContractFixture::SetUp();
    Form = &NewForm();
    Edit = &Add<TEdit>(*Form, 5, 5, 446, 21);
    Memo = &Add<TMemo>(*Form, 5, 30, 446, 71);
    Memo->SetScrollBars(ssVertical);
    ASSERT_TRUE(Drive().ShowActive(*Form));
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TMemo* Memo = nullptr;
};
