#pragma once
// The abf pack's edit box: the program uses only what every one-line edit
// box offers, so it is the plain edit box.

#include "toolkit/StdCtrls.h"

class TabfEdit : public TEdit {
public:
  using TEdit::TEdit;
};
