// A multi-line text area: plain text, paragraphs as lines.

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "toolkit/StdCtrls.h"
#include "toolkit/TextCodec.h"
#include "toolkit/qt/QtControl.h"
#include "toolkit/qt/QtConvert.h"
#include "toolkit/qt/QtFactories.h"

namespace {

// Paragraph and line separators are the area's line breaks.
std::string ParagraphsToText(QString Chars) {
  Chars.replace(QChar::ParagraphSeparator, u'\n');
  Chars.replace(QChar::LineSeparator, u'\n');
  return LinesToText(Chars.toStdU16String());
}

QString TextToParagraphs(std::string_view Text) {
  return QString::fromStdU16String(TextToLines(Text));
}

class TMemoWidget : public TInputAfterNative<QTextEdit> {
public:
  explicit TMemoWidget(TCustomMemo& Memo) : TInputAfterNative(Memo) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
  }
};

class TQtMemo : public IMemoImpl, public TQtControl {
public:
  explicit TQtMemo(TCustomMemo& Memo)
      : TQtControl(Memo, new TMemoWidget(Memo)), FMemo(Memo),
        FEdit(static_cast<QTextEdit*>(Widget())) {}

  void Changed(TControlChange Change) override { HandleChange(Change); }
  void SetFocus() override {
    if (FEdit) {
      FEdit->setFocus(Qt::OtherFocusReason);
    }
  }
  bool Focused() const override { return FEdit && FEdit->hasFocus(); }

  std::string GetText() const override {
    // toPlainText would turn no-break spaces (byte 0xA0) into blanks.
    return FEdit ? ParagraphsToText(FEdit->document()->toRawText()) : "";
  }
  void SetText(const std::string& Text) override {
    if (FEdit) {
      FEdit->setPlainText(TextToParagraphs(Text));
    }
  }
  void SelectAll() override {
    if (FEdit) {
      FEdit->selectAll();
    }
  }
  std::string GetSelText() const override {
    return FEdit ? ParagraphsToText(FEdit->textCursor().selectedText()) : "";
  }

  void ReplaceLine(int Index, const std::string& Text) override {
    if (!FEdit) {
      return;
    }
    QTextDocument* Document = FEdit->document();
    const QTextBlock Block = Document->findBlockByNumber(Index);
    if (!Block.isValid()) {
      return;
    }
    // A paragraph is a whole line however it wraps on the screen.
    QTextCursor Cursor(Block);
    Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Turning undo off clears what could be undone, this change included.
    Document->setUndoRedoEnabled(false);
    Cursor.insertText(TextToParagraphs(Text));
    Document->setUndoRedoEnabled(true);
  }

protected:
  void ApplyAppearance() override {
    const QColor Ground = ToQColor(FMemo.Color());
    const QColor Ink = ToQColor(FMemo.Font()->Color());
    QPalette Palette = FEdit->palette();
    Palette.setColor(QPalette::Base, Ground);
    Palette.setColor(QPalette::Text, Ink);
    const QPalette Defaults = FEdit->style()->standardPalette();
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

    if (FMemo.BorderStyle() == bsNone) {
      FEdit->setFrameStyle(QFrame::NoFrame);
    } else if (FMemo.Ctl3D()) {
      FEdit->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else {
      FEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
      FEdit->setLineWidth(1);
    }

    const TScrollStyle Bars = FMemo.ScrollBars();
    FEdit->setVerticalScrollBarPolicy(
        Bars == ssVertical || Bars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEdit->setHorizontalScrollBarPolicy(
        Bars == ssHorizontal || Bars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    FEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    FEdit->setLineWrapMode(FMemo.WordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QTextOption Option = FEdit->document()->defaultTextOption();
    Option.setAlignment(FMemo.Alignment() == taCenter         ? Qt::AlignHCenter
                        : FMemo.Alignment() == taRightJustify ? Qt::AlignRight
                                                              : Qt::AlignLeft);
    FEdit->document()->setDefaultTextOption(Option);

    FEdit->setReadOnly(FMemo.ReadOnly());
    ApplyCursor(*FEdit->viewport(), FMemo.Cursor(), Qt::IBeamCursor);
  }

private:
  TCustomMemo& FMemo;
  QPointer<QTextEdit> FEdit;
};

} // namespace

std::unique_ptr<IMemoImpl> CreateQtMemo(TCustomMemo& Owner) {
  return std::make_unique<TQtMemo>(Owner);
}
