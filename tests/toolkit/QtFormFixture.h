#pragma once
// Forms on Qt's offscreen screen for GUI tests: each test gets fresh forms,
// freed after it, and drives their widgets with real window-level input.

#include <memory>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "tests/support/ErrorBoxRecorder.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/QtAccess.h"

// The RGB of a colour as Qt shows it (system colours resolved).
inline QColor ToTestColor(TColor Color) {
  const TColor Rgb = ColorToRGB(Color);
  return QColor(GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb));
}

class QtFormFixture : public ::testing::Test {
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

  static void ShowActive(TForm& Form) {
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form)));
  }

  static QWindow* WindowOf(TControl& Control) {
    return QtWidget(Control)->window()->windowHandle();
  }
  // Point P of Control in its window's coordinates.
  static QPoint InWindow(TControl& Control, QPoint P) {
    QWidget* Widget = QtWidget(Control);
    return Widget->mapTo(Widget->window(), P);
  }
  static void Press(TControl& Control, Qt::MouseButton Button, QPoint P) {
    QTest::mousePress(WindowOf(Control), Button, {}, InWindow(Control, P));
  }
  static void Release(TControl& Control, Qt::MouseButton Button, QPoint P) {
    QTest::mouseRelease(WindowOf(Control), Button, {}, InWindow(Control, P));
  }
  static void Click(TControl& Control, QPoint P = {5, 5}) {
    QTest::mouseClick(WindowOf(Control), Qt::LeftButton, {}, InWindow(Control, P));
  }

  std::vector<std::unique_ptr<TForm>> Forms;
};
