/*
 * Converts values between the toolkit and Qt. Text goes through the toolkit's codec, places and
 * sizes are clamped into Qt's range, system colours are resolved, and fonts follow the toolkit's
 * height rule. The mouse helpers map a Qt event's global position into the widget and pass button,
 * shift state and position to the control's DoMouseDown or DoMouseUp. Each function stands alone
 * and keeps no state.
 */
#include "toolkit/qt/QtConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/TextCodec.h"
#include "toolkit/qt/QtFonts.h"

QString ToQString(std::string_view Text) {
  // Decoded straight into the string: a character never takes more units
  // than its bytes.
  QString Chars(static_cast<qsizetype>(Text.size()), Qt::Uninitialized);
  // The resize keeps only the units TextToChars reports it wrote.
  Chars.resize(
      static_cast<qsizetype>(TextToChars(Text, reinterpret_cast<char16_t*>(Chars.data()))));
  return Chars;
}

std::u16string_view CharsView(QStringView Chars) {
  return {reinterpret_cast<const char16_t*>(Chars.utf16()), static_cast<std::size_t>(Chars.size())};
}

std::string FromQString(QStringView Chars) {
  return CharsToText(CharsView(Chars));
}

int ToQtCoordinate(long long Value) {
  // Clamped before narrowing to int, so a value such as 10^12 becomes QWIDGETSIZE_MAX rather than
  // wrapping.
  return static_cast<int>(std::clamp<long long>(Value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

int ToQtSize(long long Value) {
  // Negative sizes become 0.
  return static_cast<int>(std::clamp<long long>(Value, 0, QWIDGETSIZE_MAX));
}

QColor ToQColor(TColor Color) {
  const TColor Rgb = ColorToRGB(Color);
  return QColor(GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb));
}

QFont ToQFont(const TFont& Font) {
  QFont Result(ToQString(Font.Name()));
  Result.setStyleHint(QFont::SansSerif);
  const TFontStyles& Style = Font.Style();
  Result.setBold(Style.contains(fsBold));
  Result.setItalic(Style.contains(fsItalic));
  Result.setUnderline(Style.contains(fsUnderline));
  Result.setStrikeOut(Style.contains(fsStrikeOut));
  // Heights beyond any screen are cut, so that negating and squaring them
  // stays in range.
  constexpr int MaxPixels = 0xFFFF;
  int Height = std::clamp(Font.Height(), -MaxPixels, MaxPixels);
  // A stand-in for a Windows font fits at its own size.
  if (const double Scale = QtFontSizeScale(Result.family()); Scale != 1 && Height != 0) {
    // For example, Height -12 with scale 1.25 gives 15 and is set back as -15; std::max keeps a
    // tiny height from rounding to 0.
    const int Scaled = std::max(1, static_cast<int>(std::lround(std::abs(Height) * Scale)));
    Height = Height < 0 ? -Scaled : Scaled;
  }
  // Height 0 sets no pixel size and leaves the font's default size.
  if (Height < 0) {
    Result.setPixelSize(-Height);
  } else if (Height > 0) {
    // A cell height: scale the em size by what this family adds to it.
    Result.setPixelSize(Height);
    // The cell is measured at the requested size, then Em = Height*Height/Cell shrinks the em by
    // the family's cell ratio. For example, Height 16 with a 19-pixel cell sets 256/19 = 13
    // pixels.
    const int Cell = QFontMetrics(Result).height();
    // A zero cell leaves the pixel size at Height rather than dividing by zero.
    if (Cell > 0) {
      const long long Em = static_cast<long long>(Height) * Height / Cell;
      Result.setPixelSize(static_cast<int>(std::clamp<long long>(Em, 1, MaxPixels)));
    }
  }
  return Result;
}

Qt::CursorShape ToCursorShape(TCursor Cursor) {
  switch (Cursor) {
  case crHandPoint:
    return Qt::PointingHandCursor;
  case crIBeam:
    return Qt::IBeamCursor;
  case crArrow:
  case crDefault:
    break;
  }
  // crArrow, crDefault and any other cursor fall to the arrow.
  return Qt::ArrowCursor;
}

void ApplyCursor(QWidget& Widget, TCursor Cursor, Qt::CursorShape Fallback) {
  Widget.setCursor(Cursor == crDefault ? Fallback : ToCursorShape(Cursor));
}

namespace {

// Extra buttons give nullopt, and the forwarders then drop the event.
std::optional<TMouseButton> ToMouseButton(Qt::MouseButton Button) {
  switch (Button) {
  case Qt::LeftButton:
    return mbLeft;
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  default:
    return std::nullopt;
  }
}

// Buttons is the set held as Qt reports it for the event; on a release it no longer includes the
// released button.
TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState Shift;
  if (Modifiers & Qt::ShiftModifier) {
    Shift.insert(ssShift);
  }
  if (Modifiers & Qt::ControlModifier) {
    Shift.insert(ssCtrl);
  }
  if (Modifiers & Qt::AltModifier) {
    Shift.insert(ssAlt);
  }
  if (Buttons & Qt::LeftButton) {
    Shift.insert(ssLeft);
  }
  if (Buttons & Qt::RightButton) {
    Shift.insert(ssRight);
  }
  if (Buttons & Qt::MiddleButton) {
    Shift.insert(ssMiddle);
  }
  return Shift;
}

// The event's position in the control's own coordinates.
QPoint ControlPoint(QWidget& Widget, const QMouseEvent& Event) {
  // Mapping from the global position gives Widget's coordinates, whichever widget the event was
  // delivered to.
  return Widget.mapFromGlobal(Event.globalPosition().toPoint());
}

} // namespace

void ForwardMouseDown(TControl& Control, QWidget& Widget, const QMouseEvent& Event,
                      bool DoubleClick) {
  if (const auto Button = ToMouseButton(Event.button())) {
    const QPoint At = ControlPoint(Widget, Event);
    Control.DoMouseDown(*Button, ToShiftState(Event.modifiers(), Event.buttons()), At.x(), At.y(),
                        DoubleClick);
  }
}

void ForwardMouseUp(TControl& Control, QWidget& Widget, const QMouseEvent& Event) {
  if (const auto Button = ToMouseButton(Event.button())) {
    const QPoint At = ControlPoint(Widget, Event);
    Control.DoMouseUp(*Button, ToShiftState(Event.modifiers(), Event.buttons()), At.x(), At.y());
  }
}
