// A multi-line text area: plain text, paragraphs as lines.

#include <algorithm>
#include <utility>

#include <QScrollBar>
#include <QStyle>

#include "toolkit/HugePages.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextCodec.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtTextView.h"

namespace {

// Converts the widget's UTF-16 characters to the memo's std::string text through CharsView and
// LinesToText.
std::string CharsToLinesText(QStringView Chars) {
  return LinesToText(CharsView(Chars));
}

// TextToLines writes into the buffer and returns the number of units it filled, and the string is
// then shrunk to that count: a 10-byte text gets a 10-unit (20-byte) buffer, whatever its content.
QString LinesTextToChars(std::string_view Text) {
  // Decoded straight into the string; it never needs more units than bytes.
  QString Chars(static_cast<qsizetype>(Text.size()), Qt::Uninitialized);
  PreferHugePages(Chars.data(), std::size_t(Chars.size()) * sizeof(QChar));
  Chars.resize(
      static_cast<qsizetype>(TextToLines(Text, reinterpret_cast<char16_t*>(Chars.data()))));
  return Chars;
}

class TMemoWidget : public TInputAfterNative<TTextView> {
public:
  explicit TMemoWidget(TCustomMemo& Memo) : TInputAfterNative(Memo) {}
};

class TQtMemo : public IMemoImpl, public TQtControl {
public:
  // FEdit is a QPointer to the same widget as Widget(), so the checks below see null once that
  // widget has been destroyed.
  explicit TQtMemo(TCustomMemo& Memo)
      : TQtControl(Memo, new TMemoWidget(Memo)), FMemo(Memo),
        FEdit(static_cast<TTextView*>(Widget())) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {
    if (FEdit) {
      FEdit->setFocus(Qt::OtherFocusReason);
    }
  }
  bool Focused() const override { return FEdit && FEdit->hasFocus(); }

  // Without a widget, reads give an empty string and writes are dropped.
  std::string GetText() const override { return FEdit ? CharsToLinesText(FEdit->Text()) : ""; }
  void SetText(const std::string& Text) override {
    if (FEdit) {
      FEdit->SetText(LinesTextToChars(Text));
    }
  }
  void SelectAll() override {
    if (FEdit) {
      FEdit->SelectAll();
    }
  }
  std::string GetSelText() const override {
    return FEdit ? CharsToLinesText(FEdit->SelectedText()) : "";
  }

  // Copies only when there is a selection, and reports true either way.
  bool CopySelection() override {
    if (FEdit && FEdit->HasSelection()) {
      FEdit->Copy();
    }
    return true;
  }

  std::unique_ptr<ILinePutImpl> PrepareLine(int Index) override {
    if (!FEdit) {
      return IMemoImpl::PrepareLine(Index);
    }
    // The editor's prepared line is wrapped in this type, so that PutLine can recognise it.
    return std::make_unique<TEditorLinePut<QString>>(FEdit->Editor().PrepareLine(Index));
  }
  // A put that did not come from this widget's editor, such as one the base class prepared, goes
  // back to the base class.
  void PutLine(ILinePutImpl& Put) override {
    auto* Ours = dynamic_cast<TEditorLinePut<QString>*>(&Put);
    if (Ours != nullptr && FEdit) {
      FEdit->PutLine(std::move(Ours->Put));
    } else {
      IMemoImpl::PutLine(Put);
    }
  }

  void ReplaceLine(int Index, std::string_view Text) override {
    if (!FEdit) {
      return;
    }
    FEdit->ReplaceLine(Index, Text);
  }

protected:
  void ApplyAppearance() override {
    const QColor Ground = ToQColor(FMemo.Color());
    const QColor Ink = ToQColor(FMemo.Font()->Color());
    QPalette Palette = FEdit->palette();
    Palette.setColor(QPalette::Base, Ground);
    Palette.setColor(QPalette::Text, Ink);
    const QPalette Defaults = FEdit->style()->standardPalette();
    // Otherwise the inactive colours copy the style's active highlight, so the selection looks the
    // same with or without focus.
    if (FMemo.HideSelection()) {
      // Unfocused, the selection looks like the rest of the text.
      Palette.setColor(QPalette::Inactive, QPalette::Highlight, Ground);
      Palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Ink);
    } else {
      Palette.setColor(QPalette::Inactive, QPalette::Highlight,
                       Defaults.color(QPalette::Active, QPalette::Highlight));
      Palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                       Defaults.color(QPalette::Active, QPalette::HighlightedText));
    }
    FEdit->setPalette(Palette);
    FEdit->setFont(ToQFont(*FMemo.Font()));

    // No border gives no frame, Ctl3D gives a sunken styled panel, and anything else a plain
    // one-pixel box.
    if (FMemo.BorderStyle() == bsNone) {
      FEdit->setFrameStyle(QFrame::NoFrame);
    } else if (FMemo.Ctl3D()) {
      FEdit->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else {
      FEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
      FEdit->setLineWidth(1);
    }

    // Each bar is always shown or always hidden, never shown only as needed.
    const TScrollStyle Bars = FMemo.ScrollBars();
    FEdit->setVerticalScrollBarPolicy(
        Bars == ssVertical || Bars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEdit->setHorizontalScrollBarPolicy(
        Bars == ssHorizontal || Bars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    FEdit->SetWordWrap(FMemo.WordWrap());
    FEdit->SetAlignment(FMemo.Alignment() == taCenter         ? Qt::AlignHCenter
                        : FMemo.Alignment() == taRightJustify ? Qt::AlignRight
                                                              : Qt::AlignLeft);
    FEdit->SetReadOnly(FMemo.ReadOnly());
    // The cursor is applied to the viewport, where the text is drawn, rather than to the frame
    // around it.
    ApplyCursor(*FEdit->viewport(), FMemo.Cursor(), Qt::IBeamCursor);
  }

private:
  TCustomMemo& FMemo;
  QPointer<TTextView> FEdit;
};

} // namespace

std::unique_ptr<IMemoImpl> CreateQtMemo(TCustomMemo& Owner) {
  return std::make_unique<TQtMemo>(Owner);
}
