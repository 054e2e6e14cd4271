#pragma once
// Layouts: the declared text description of a form, compiled into the
// program. A layout looks like this:
//
//   object Form1: TForm1
//     Caption = 'Velloran'
//     Font.Style = [fsBold]
//     object Memo1: TMemo
//       Lines.Strings = (
//         'Result')
//       OnClick = Memo1Click
//     end
//     object dxfBackGround1: TdxfBackGround
//       BkPicture.Data = {0754426974...}
//     end
//   end
//
// Values: integers (decimal, or hex after '$'), identifiers (enumeration
// values, colours, True/False, handler names), strings in single quotes
// (doubled to stand for itself; #nn for a character by its code), sets in
// [], string lists in (), binary data as hex digits in {}. "//" starts a
// comment to the end of the line.
//
// Reading creates the nested objects in the order given, each owned by the
// form and parented to the object that encloses it when that is a windowed
// control; sets their properties; binds each form field to its component
// by name and each event to its handler by name. An unknown class,
// property, field or handler, or malformed text, raises EReadError naming
// the layout, the line and the name.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/SysUtils.h"
#include "toolkit/WinNames.h"

class TCustomForm;

// One property value as written in a layout.
struct TLayoutValue {
  enum TKind { vkInteger, vkIdent, vkString, vkSet, vkList, vkBinary } Kind = vkInteger;
  long long Integer = 0;
  std::string Text;                // identifier, or the string's bytes
  std::vector<std::string> Items;  // set members, or the list's strings
  std::vector<std::uint8_t> Bytes; // binary data
};

// A handler that a layout binds to an event.
using TLayoutHandler = std::variant<TNotifyEvent, TMouseEvent>;

// How a layout reaches a class's properties. A property takes a value, or
// leads to a settings object ("Font.Height", "BkColor.BeginColor"), or is an
// event that takes a handler named in the form's bindings (raise EReadError
// when the handler is of the wrong kind).
struct TPropertyInfo {
  std::function<void(TPersistent& Instance, const TLayoutValue& Value)> Set;
  std::function<TPersistent*(TPersistent& Instance)> Object;
  std::function<void(TPersistent& Instance, const TLayoutHandler& Handler)> Event;
};

class TClassInfo {
public:
  using TFactory = std::function<TComponent*(TComponent* Owner)>;

  TClassInfo(std::string Name, const TClassInfo* Parent, TFactory Factory = nullptr)
      : FName(std::move(Name)), FParent(Parent), FFactory(std::move(Factory)) {}

  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  const TFactory& Factory() const { return FFactory; }

  TClassInfo& Property(const std::string& Name, TPropertyInfo Info);
  // Looks the property up here and in the base classes.
  const TPropertyInfo* FindProperty(std::string_view Name) const;

private:
  std::string FName;
  const TClassInfo* FParent;
  TFactory FFactory;
  std::map<std::string, TPropertyInfo, std::less<>> FProperties;
};

// Class registry: the classes a layout may name, and the classes of the
// settings objects that properties lead to (found by the object's type).
TClassInfo& RegisterClass(TClassInfo Info);
const TClassInfo* FindClass(std::string_view Name);
const TClassInfo* ClassOf(const TPersistent& Instance);
// Ties a C++ type to its class info, for ClassOf.
void RegisterType(const std::type_info& Type, const TClassInfo& Info);

// Value readers for property setters: an integer, and a colour given by its
// name (clNavy, clBtnFace...) or as an integer. Raise EReadError on a value
// of another kind.
int LayoutInteger(const TLayoutValue& Value);
TColor LayoutColor(const TLayoutValue& Value);

// The form's side of a binding: its fields and its handlers, by name.
class TLayoutBindings {
public:
  // ClassName is the form's class, as the layout's top object names it.
  explicit TLayoutBindings(std::string ClassName) : FClassName(std::move(ClassName)) {}
  const std::string& ClassName() const { return FClassName; }

  template <class T> TLayoutBindings& Field(const std::string& Name, T*& Field) {
    FFields[Name] = [&Field](TComponent* Component) {
      Field = dynamic_cast<T*>(Component);
      return Field != nullptr;
    };
    return *this;
  }
  template <class F> TLayoutBindings& Handler(const std::string& Name, F Routine) {
    FHandlers[Name] = TLayoutHandler(std::move(Routine));
    return *this;
  }

  using TFieldSetter = std::function<bool(TComponent*)>;
  const std::map<std::string, TFieldSetter, std::less<>>& Fields() const { return FFields; }
  const std::map<std::string, TLayoutHandler, std::less<>>& Handlers() const { return FHandlers; }

private:
  std::string FClassName;
  std::map<std::string, TFieldSetter, std::less<>> FFields;
  std::map<std::string, TLayoutHandler, std::less<>> FHandlers;
};

// Reads LayoutText (named LayoutName in errors) into Form, whose class name
// must be the one the layout's top object names.
void ReadLayout(TCustomForm& Form, std::string_view LayoutName, std::string_view LayoutText,
                const TLayoutBindings& Bindings);

// Registers the toolkit's own classes; called once by the toolkit's start-up
// and safe to call again.
void RegisterToolkitClasses();
