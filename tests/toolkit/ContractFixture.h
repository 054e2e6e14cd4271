#pragma once
// Forms on a real backend for the contract tests: each test gets fresh
// forms, freed after it, and drives them only through the backend driver.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BackendDriver.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "toolkit/Forms.h"

class ContractFixture : public ::testing::Test {
protected:
  void SetUp() override { ErrorBoxRecorder::Clear(); }
  void TearDown() override {
    Forms.clear();
    ErrorBoxRecorder::Clear();
  }

  // A hidden form of the given outer size, owned by the application as the
  // program's forms are.
  TForm& NewForm(int Width = 465, int Height = 181) {
    Forms.push_back(std::make_unique<TForm>(Application));
    TForm& Form = *Forms.back();
    Form.SetBounds(40 + 20 * static_cast<int>(Forms.size()), 40, Width, Height);
    Form.SetColor(clNavy);
    return Form;
  }

  // A control owned by and lying on Form.
  template <class T> T& Add(TForm& Form, int Left, int Top, int Width, int Height) {
    auto* Control = new T(&Form);
    Control->SetParent(&Form);
    Control->SetBounds(Left, Top, Width, Height);
    return *Control;
  }

  static IBackendDriver& Drive() { return Driver(); }

  std::vector<std::unique_ptr<TForm>> Forms;
};
