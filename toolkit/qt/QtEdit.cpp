// A one-line edit box.

#include <limits>

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

class TEditWidget : public TInputAfterNative<QLineEdit> {
public:
  explicit TEditWidget(TCustomEdit& Edit) : TInputAfterNative(Edit) {
    setMaxLength(std::numeric_limits<int>::max());
  }

protected:
  void focusInEvent(QFocusEvent* Event) override {
    QLineEdit::focusInEvent(Event);
    // Entering the box other than by a click selects its text, so typing
    // replaces it. Getting the focus back with its window is no entry.
    if (!FEntered) {
      FEntered = true;
      if (Event->reason() != Qt::MouseFocusReason) {
        selectAll();
      }
    }
  }
  void focusOutEvent(QFocusEvent* Event) override {
    QLineEdit::focusOutEvent(Event);
    if (Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason) {
      FEntered = false;
    }
  }

private:
  bool FEntered = false;
};

class TQtEdit : public IEditImpl, public TQtControl {
public:
  explicit TQtEdit(TCustomEdit& Edit)
      : TQtControl(Edit, new TEditWidget(Edit)), FEdit(Edit),
        FLine(static_cast<QLineEdit*>(Widget())) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {
    if (FLine) {
      FLine->setFocus(Qt::OtherFocusReason);
    }
  }
  bool Focused() const override { return FLine && FLine->hasFocus(); }

  std::string GetText() const override { return FLine ? FromQString(FLine->text()) : ""; }
  void SetText(const std::string& Text) override {
    if (FLine) {
      FLine->setText(ToQString(Text));
    }
  }
  void SelectAll() override {
    if (FLine) {
      FLine->selectAll();
    }
  }
  std::string GetSelText() const override {
    return FLine ? FromQString(FLine->selectedText()) : "";
  }

protected:
  void ApplyAppearance() override {
    QPalette Palette = FLine->palette();
    Palette.setColor(QPalette::Base, ToQColor(FEdit.Color()));
    Palette.setColor(QPalette::Text, ToQColor(FEdit.Font()->Color()));
    FLine->setPalette(Palette);
    FLine->setFont(ToQFont(*FEdit.Font()));
    FLine->setFrame(FEdit.BorderStyle() == bsSingle);
    FLine->setReadOnly(FEdit.ReadOnly());
    ApplyCursor(*FLine, FEdit.Cursor(), Qt::IBeamCursor);
  }

private:
  TCustomEdit& FEdit;
  QPointer<QLineEdit> FLine;
};

} // namespace

std::unique_ptr<IEditImpl> CreateQtEdit(TCustomEdit& Owner) {
  return std::make_unique<TQtEdit>(Owner);
}
