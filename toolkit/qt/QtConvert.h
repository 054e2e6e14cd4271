#pragma once
// Conversions between the toolkit's values and Qt's: text, colours, fonts,
// cursors and mouse input.

#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

#include "toolkit/Graphics.h"
#include "toolkit/Types.h"

class QMouseEvent;
class QWidget;
class TControl;

// Our 8-bit Text against a widget's characters (see TextCodec.h).
QString ToQString(std::string_view Text);
std::string FromQString(QStringView Chars);
// A widget's characters as the text codec takes them, without a copy.
std::u16string_view CharsView(QStringView Chars);

// A place or a size of ours as Qt can hold it: within QWIDGETSIZE_MAX, so
// that Qt's own arithmetic on it (right edges, frames) cannot overflow.
int ToQtCoordinate(long long Value);
int ToQtSize(long long Value);

// System colours are resolved on the way.
QColor ToQColor(TColor Color);

// Negative heights are the em size in pixels, positive ones the cell
// height; a family the system lacks falls back to a sans-serif.
QFont ToQFont(const TFont& Font);

Qt::CursorShape ToCursorShape(TCursor Cursor);
// Sets Widget's pointer; crDefault keeps Fallback.
void ApplyCursor(QWidget& Widget, TCursor Cursor, Qt::CursorShape Fallback = Qt::ArrowCursor);

// Mouse input to a control, X and Y taken in Widget's coordinates. Other
// buttons than left, right and middle are not passed on.
void ForwardMouseDown(TControl& Control, QWidget& Widget, const QMouseEvent& Event,
                      bool DoubleClick);
void ForwardMouseUp(TControl& Control, QWidget& Widget, const QMouseEvent& Event);

// A native input widget whose own mouse handling (placing the caret) runs
// before the control's handlers, so a click handler sees the caret placed.
template <class TWidget> class TInputAfterNative : public TWidget {
public:
  explicit TInputAfterNative(TControl& Control) : FControl(Control) {}

protected:
  void mousePressEvent(QMouseEvent* Event) override {
    TWidget::mousePressEvent(Event);
    ForwardMouseDown(FControl, *this, *Event, false);
  }
  void mouseDoubleClickEvent(QMouseEvent* Event) override {
    TWidget::mouseDoubleClickEvent(Event);
    ForwardMouseDown(FControl, *this, *Event, true);
  }
  void mouseReleaseEvent(QMouseEvent* Event) override {
    TWidget::mouseReleaseEvent(Event);
    ForwardMouseUp(FControl, *this, *Event);
  }

private:
  TControl& FControl;
};
