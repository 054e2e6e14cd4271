// The toolkit's classes as layouts see them: which of them a layout may
// create, and how each property takes its value.
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"
#include "toolkit/ImageList.h"
#include "toolkit/Layout.h"
#include "toolkit/LayoutProperties.h"
#include "toolkit/Picture.h"
#include "toolkit/ShortCuts.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/abfControls.h"

namespace {

using namespace LayoutProperties;

// Bounds are inclusive, and Require runs first, so an identifier gives "integer expected".
// Example: Width = 40000 against 0..32767 raises "40000 is out of range 0..32767".
long long InRange(const TLayoutValue& Value, long long Low, long long High) {
  Require(Value, TLayoutValue::vkInteger, "integer");
  if (Value.Integer < Low || Value.Integer > High)
    throw EReadError(std::to_string(Value.Integer) + " is out of range " + std::to_string(Low) +
                     ".." + std::to_string(High));
  return Value.Integer;
}

// An integer property that takes only Low to High: what a window can sensibly
// hold, and little enough that the arithmetic on it (frames, extents, font
// scaling) cannot overflow.
auto IntegerIn(int Low, int High) {
  // Bounds are captured by value, so the returned callable can serve as a Setter's Convert long
  // after this call.
  return [Low, High](const TLayoutValue& Value) {
    return static_cast<int>(InRange(Value, Low, High));
  };
}

// Places and sizes in pixels, as window systems keep them (16 bits).
constexpr int MinPlace = -32768;
constexpr int MaxPlace = 32767;
constexpr int MaxSize = 32767;
// Font heights in pixels, negative for the character height alone.
constexpr int MaxFontHeight = 1000;

// A timer's interval in milliseconds, as the timers of the backends take it.
unsigned LayoutInterval(const TLayoutValue& Value) {
  // Since the lower bound is 0, the cast to unsigned keeps the value; 0..2147483647 are accepted.
  return static_cast<unsigned>(InRange(Value, 0, INT_MAX));
}

// Only a quoted string is accepted; a bare identifier raises "string expected".
std::string LayoutText(const TLayoutValue& Value) {
  Require(Value, TLayoutValue::vkString, "string");
  return Value.Text;
}

// A stored line list: every line followed by CR LF, the last one included.
std::string LayoutLines(const TLayoutValue& Value) {
  // Example: ('a' 'b') gives "a\r\nb\r\n", and an empty list gives an empty text.
  Require(Value, TLayoutValue::vkList, "string list");
  std::string Text;
  for (const std::string& Line : Value.Items)
    Text += Line + "\r\n";
  return Text;
}

// Matching is exact, so "true" raises "unknown value".
const TNames<bool> Booleans{{"False", false}, {"True", true}};
// Names only; integer colours are read by LayoutColor before these are consulted.
const TNames<TColor> Colors{
    {"clBlack", clBlack},
    {"clNavy", clNavy},
    {"clBlue", clBlue},
    {"clYellow", clYellow},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clNone", clNone},
    {"clDefault", clDefault},
};
const TNames<TFontStyle> FontStyles{{"fsBold", fsBold},
                                    {"fsItalic", fsItalic},
                                    {"fsUnderline", fsUnderline},
                                    {"fsStrikeOut", fsStrikeOut}};
const TNames<TFontCharset> Charsets{{"ANSI_CHARSET", ANSI_CHARSET},
                                    {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
const TNames<TCursor> Cursors{{"crDefault", crDefault},
                              {"crArrow", crArrow},
                              {"crHandPoint", crHandPoint},
                              {"crIBeam", crIBeam}};
const TNames<TAlign> Aligns{{"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
                            {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
const TNames<TAlignment> Alignments{
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
const TNames<TBevelCut> BevelCuts{
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
// A bevel's style goes by the names of its own enumeration.
const TNames<TBevelCut> BevelStyles{{"bsLowered", bvLowered}, {"bsRaised", bvRaised}};
const TNames<TBevelShape> BevelShapes{{"bsBox", bsBox},           {"bsFrame", bsFrame},
                                      {"bsTopLine", bsTopLine},   {"bsBottomLine", bsBottomLine},
                                      {"bsLeftLine", bsLeftLine}, {"bsRightLine", bsRightLine},
                                      {"bsSpacer", bsSpacer}};
// Shared by TPanel and TCustomEdit.
const TNames<TBorderStyle> BorderStyles{{"bsNone", bsNone}, {"bsSingle", bsSingle}};
const TNames<TScrollStyle> ScrollStyles{{"ssNone", ssNone},
                                        {"ssHorizontal", ssHorizontal},
                                        {"ssVertical", ssVertical},
                                        {"ssBoth", ssBoth}};

const TNames<TLiveSetting> LiveSettings{
    {"lsOff", lsOff}, {"lsPolite", lsPolite}, {"lsAssertive", lsAssertive}};

// A shortcut as menus write it ('Alt+E'), or as its number.
TShortCut LayoutShortCut(const TLayoutValue& Value) {
  // A number must fit in 16 bits, 0..65535.
  if (Value.Kind == TLayoutValue::vkInteger)
    return static_cast<TShortCut>(InRange(Value, 0, 0xFFFF));
  const std::string Text = LayoutText(Value);
  const TShortCut Result = TextToShortCut(Text);
  // TextToShortCut's scNone means "not recognised" only for non-empty text, so an empty string is
  // accepted and yields whatever it returns for it.
  if (Result == scNone && !Text.empty())
    throw EReadError("unknown shortcut \"" + Text + "\"");
  return Result;
}

TFontStyles LayoutFontStyles(const TLayoutValue& Value) {
  // An unknown member name raises from Find, and "[]" gives no styles.
  Require(Value, TLayoutValue::vkSet, "set");
  TFontStyles Styles;
  for (const std::string& Name : Value.Items)
    Styles.insert(FontStyles.Find(Name));
  return Styles;
}

template <class T>
TClassInfo& Declare(const char* Name, const TClassInfo* Parent,
                    TClassInfo::TFactory Factory = nullptr) {
  // Registers the class under its name and ties typeid(T) to it, so ClassOf finds it for settings
  // objects.
  return LayoutProperties::Declare<T>(TClassInfo(Name, Parent, std::move(Factory)));
}

// No factory and no parent: a layout cannot create these. It reaches them only through a leading
// property, as in Font.Height or BkPicture.Data.
void RegisterSettingsClasses() {
  Declare<TFont>("TFont", nullptr)
      .Property("Name", Setter(&TFont::SetName, LayoutText))
      .Property("Height", Setter(&TFont::SetHeight, IntegerIn(-MaxFontHeight, MaxFontHeight)))
      .Property("Style", Setter(&TFont::SetStyle, LayoutFontStyles))
      .Property("Color", Setter(&TFont::SetColor, LayoutColor))
      .Property("Charset", Setter(&TFont::SetCharset, Charsets));
  Declare<TPicture>("TPicture", nullptr)
      .Property("Data", Apply<TPicture>([](TPicture& Picture, const TLayoutValue& Value) {
                  Require(Value, TLayoutValue::vkBinary, "binary data");
                  Picture.LoadFromData(Value.Bytes);
                }));
}

void RegisterControlClasses(const TClassInfo& Component) {
  // Leads only to the control's font, with no setter, so "Font = ..." is rejected as taking no
  // value.
  const TPropertyInfo Font{
      nullptr,
      [](TPersistent& Instance) -> TPersistent* { return static_cast<TControl&>(Instance).Font(); },
      nullptr};
  // No factory: TControl supplies inherited properties, which FindProperty reaches through the
  // Parent chain.
  const TClassInfo& Control =
      Declare<TControl>("TControl", &Component)
          .Property("Left", Setter(&TControl::SetLeft, IntegerIn(MinPlace, MaxPlace)))
          .Property("Top", Setter(&TControl::SetTop, IntegerIn(MinPlace, MaxPlace)))
          .Property("Width", Setter(&TControl::SetWidth, IntegerIn(0, MaxSize)))
          .Property("Height", Setter(&TControl::SetHeight, IntegerIn(0, MaxSize)))
          .Property("Caption", Setter(&TControl::SetCaption, LayoutText))
          .Property("Color", Setter(&TControl::SetColor, LayoutColor))
          .Property("ParentColor", Setter(&TControl::SetParentColor, Booleans))
          .Property("Font", Font)
          .Property("ParentFont", Setter(&TControl::SetParentFont, Booleans))
          .Property("Cursor", Setter(&TControl::SetCursor, Cursors))
          .Property("Visible", Setter(&TControl::SetVisible, Booleans))
          .Property("Align", Setter(&TControl::SetAlign, Aligns))
          .Property("ShortCut", Setter(&TControl::SetShortCut, LayoutShortCut))
          .Property("AccessibleName", Setter(&TControl::SetAccessibleName, LayoutText))
          .Property("LiveSetting", Setter(&TControl::SetLiveSetting, LiveSettings))
          .Property("OnClick", Event(&TControl::OnClick))
          .Property("OnMouseDown", Event(&TControl::OnMouseDown))
          .Property("OnMouseUp", Event(&TControl::OnMouseUp));
  const TClassInfo& WinControl =
      Declare<TWinControl>("TWinControl", &Control)
          .Property("TabOrder", Setter(&TWinControl::SetTabOrder, IntegerIn(-1, MaxSize)))
          .Property("TabStop", Setter(&TWinControl::SetTabStop, Booleans));

  // No factory, so "object X: TForm" inside a layout fails. ReadForm uses this class when the
  // form's own type is unregistered.
  Declare<TForm>("TForm", &WinControl)
      .Property("ClientWidth", Setter(&TCustomForm::SetClientWidth, IntegerIn(0, MaxSize)))
      .Property("ClientHeight", Setter(&TCustomForm::SetClientHeight, IntegerIn(0, MaxSize)))
      .Property("CloseOnEscape", Setter(&TCustomForm::SetCloseOnEscape, Booleans))
      .Property("OnPaint", Event(&TCustomForm::OnPaint))
      .Property("OnResize", Event(&TCustomForm::OnResize));

  // A TPanel is a TWinControl, so objects nested in it get the panel as their parent.
  Declare<TPanel>("TPanel", &WinControl, Creates<TPanel>())
      .Property("BevelOuter", Setter(&TPanel::SetBevelOuter, BevelCuts))
      .Property("BevelInner", Setter(&TPanel::SetBevelInner, BevelCuts))
      .Property("BevelWidth", Setter(&TPanel::SetBevelWidth, IntegerIn(1, MaxSize)))
      .Property("BorderStyle", Setter(&TPanel::SetBorderStyle, BorderStyles))
      .Property("Alignment", Setter(&TPanel::SetAlignment, Alignments));
  // Registered with its factory and no properties of its own; all of them come from TControl.
  Declare<TLabel>("TLabel", &Control, Creates<TLabel>());
  Declare<TBevel>("TBevel", &Control, Creates<TBevel>())
      .Property("Shape", Setter(&TBevel::SetShape, BevelShapes))
      .Property("Style", Setter(&TBevel::SetStyle, BevelStyles));

  const TClassInfo& CustomEdit =
      Declare<TCustomEdit>("TCustomEdit", &WinControl)
          .Property("Text", Setter(&TCustomEdit::SetText, LayoutText))
          .Property("BorderStyle", Setter(&TCustomEdit::SetBorderStyle, BorderStyles))
          .Property("ReadOnly", Setter(&TCustomEdit::SetReadOnly, Booleans));
  const TClassInfo& Edit = Declare<TEdit>("TEdit", &CustomEdit, Creates<TEdit>());
  Declare<TabfEdit>("TabfEdit", &Edit, Creates<TabfEdit>());
  // "Lines.Strings" is registered as one dotted name, which FindProperty tries before splitting at
  // the dot.
  Declare<TMemo>("TMemo", &CustomEdit, Creates<TMemo>())
      .Property("Lines.Strings",
                Apply<TCustomMemo>([](TCustomMemo& Memo, const TLayoutValue& Value) {
                  Memo.Lines()->SetText(LayoutLines(Value));
                }))
      .Property("Alignment", Setter(&TCustomMemo::SetAlignment, Alignments))
      .Property("Ctl3D", Setter(&TCustomMemo::SetCtl3D, Booleans))
      .Property("ScrollBars", Setter(&TCustomMemo::SetScrollBars, ScrollStyles))
      .Property("WordWrap", Setter(&TCustomMemo::SetWordWrap, Booleans))
      .Property("HideSelection", Setter(&TCustomMemo::SetHideSelection, Booleans))
      .Property("WantReturns", Setter(&TCustomMemo::SetWantReturns, Booleans));
}

void RegisterComponentClasses(const TClassInfo& Component) {
  // Derived from TComponent, not TControl, so ReadChild gives a timer no parent.
  Declare<TTimer>("TTimer", &Component, Creates<TTimer>())
      .Property("Enabled", Setter(&TTimer::SetEnabled, Booleans))
      .Property("Interval", Setter(&TTimer::SetInterval, LayoutInterval))
      .Property("OnTimer", EventSetter(&TTimer::SetOnTimer));
  Declare<TImageList>("TImageList", &Component, Creates<TImageList>())
      .Property("Width", Apply<TImageList>([](TImageList& List, const TLayoutValue& Value) {
                  // Width and Height each call SetSize and keep the other dimension. SetSize
                  // requires an empty list; a freshly created list qualifies, and any exception it
                  // raises becomes "bad value for".
                  List.SetSize(IntegerIn(1, MaxSize)(Value), List.Height());
                }))
      .Property("Height", Apply<TImageList>([](TImageList& List, const TLayoutValue& Value) {
                  List.SetSize(List.Width(), IntegerIn(1, MaxSize)(Value));
                }))
      .Property("BkColor", Setter(&TImageList::SetBkColor, LayoutColor))
      .Property("BlendColor", Setter(&TImageList::SetBlendColor, LayoutColor));
}

} // namespace

int LayoutInteger(const TLayoutValue& Value) {
  // The full int range, for setters registered outside the toolkit.
  return static_cast<int>(InRange(Value, INT_MIN, INT_MAX));
}

TColor LayoutColor(const TLayoutValue& Value) {
  // As an integer a colour may be written signed: system colours are
  // negative then.
  if (Value.Kind == TLayoutValue::vkInteger)
    return static_cast<TColor>(InRange(Value, INT_MIN, UINT32_MAX));
  return Colors(Value);
}

void RegisterToolkitClasses() {
  static bool Registered = false;
  // Later calls return at once, since the flag is set after the first full registration.
  if (Registered)
    return;
  RegisterSettingsClasses();
  // Declared after the settings classes and before the control and component classes, because they
  // take it as their parent.
  const TClassInfo& Component = Declare<TComponent>("TComponent", nullptr);
  RegisterControlClasses(Component);
  RegisterComponentClasses(Component);
  Registered = true;
}
