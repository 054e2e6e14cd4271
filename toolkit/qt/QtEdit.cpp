// A one-line edit box.

#include <QFocusEvent>

#include "toolkit/CharsSnapshot.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtTextTraits.h"
#include "toolkit/qt/QtTextView.h"

namespace {

class TEditWidget : public TInputAfterNative<TTextView> {
public:
  explicit TEditWidget(TCustomEdit& Edit) : TInputAfterNative(Edit) { SetSingleLine(true); }

protected:
  void focusInEvent(QFocusEvent* Event) override {
    TTextView::focusInEvent(Event);
    // Entering the box other than by a click selects its text, so typing
    // replaces it. Getting the focus back with its window is no entry.
    if (!FEntered) {
      FEntered = true;
      // For example, tabbing in selects everything, while a click keeps the caret where the native
      // view placed it.
      if (Event->reason() != Qt::MouseFocusReason) {
        SelectAll();
      }
    }
  }
  void focusOutEvent(QFocusEvent* Event) override {
    TTextView::focusOutEvent(Event);
    // Losing focus to another window or a popup keeps FEntered set, so coming back that way is no
    // new entry and the selection stays as it was.
    if (Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason) {
      FEntered = false;
    }
  }

private:
  bool FEntered = false;
};

class TQtEdit : public IEditImpl, public TQtControl {
public:
  // FLine is taken from Widget() right after TQtControl stores the new TEditWidget. As a QPointer
  // it goes null with the widget, which is why each method checks it.
  explicit TQtEdit(TCustomEdit& Edit)
      : TQtControl(Edit, new TEditWidget(Edit)), FEdit(Edit),
        FLine(static_cast<TTextView*>(Widget())) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {
    if (FLine) {
      FLine->setFocus(Qt::OtherFocusReason);
    }
  }
  bool Focused() const override { return FLine && FLine->hasFocus(); }

  std::string GetText() const override { return FLine ? FromQString(FLine->Text()) : ""; }
  // The string is shared; its bytes are made where they are read.
  std::shared_ptr<const ITextSnapshotImpl> GetTextSnapshot() const override {
    // Without a widget the snapshot holds an empty string, matching GetText.
    return std::make_shared<TCharsSnapshot<QString>>(FLine ? FLine->Text() : QString());
  }
  void SetText(const std::string& Text) override {
    if (FLine) {
      FLine->SetText(ToQString(Text));
    }
  }
  void SelectAll() override {
    if (FLine) {
      FLine->SelectAll();
    }
  }
  std::string GetSelText() const override {
    return FLine ? FromQString(FLine->SelectedText()) : "";
  }

protected:
  void ApplyAppearance() override {
    // FLine is the same widget as FWidget, which HandleChange has checked before calling here.
    QPalette Palette = FLine->palette();
    Palette.setColor(QPalette::Base, ToQColor(FEdit.Color()));
    Palette.setColor(QPalette::Text, ToQColor(FEdit.Font()->Color()));
    FLine->setPalette(Palette);
    FLine->setFont(ToQFont(*FEdit.Font()));
    // Only bsSingle draws the edit frame; any other border style draws none.
    FLine->SetEditFrame(FEdit.BorderStyle() == bsSingle);
    FLine->SetReadOnly(FEdit.ReadOnly());
    // With crDefault the viewport keeps the I-beam, since the viewport is where the text is.
    ApplyCursor(*FLine->viewport(), FEdit.Cursor(), Qt::IBeamCursor);
  }

private:
  TCustomEdit& FEdit;
  QPointer<TTextView> FLine;
};

} // namespace

std::unique_ptr<IEditImpl> CreateQtEdit(TCustomEdit& Owner) {
  return std::make_unique<TQtEdit>(Owner);
}
