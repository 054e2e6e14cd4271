#pragma once
// Building blocks for registering a class's layout properties, for the
// toolkit's classes and for components outside it alike: how a value is
// read and written through a setter, settings objects, events and
// factories.

#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/Layout.h"

namespace LayoutProperties {

// Raises EReadError ("<What> expected") unless Value is of Kind.
inline void Require(const TLayoutValue& Value, TLayoutValue::TKind Kind, const char* What) {
  if (Value.Kind != Kind)
    throw EReadError(std::string(What) + " expected");
}

// The values of an enumeration by their names; reads an identifier.
template <class E> class TNames {
public:
  TNames(std::initializer_list<std::pair<std::string_view, E>> Names) : FNames(Names) {}

  E Find(std::string_view Name) const {
    for (const auto& [Known, Value] : FNames)
      if (Known == Name)
        return Value;
    throw EReadError("unknown value \"" + std::string(Name) + "\"");
  }
  E operator()(const TLayoutValue& Value) const {
    Require(Value, TLayoutValue::vkIdent, "identifier");
    return Find(Value.Text);
  }

private:
  std::vector<std::pair<std::string_view, E>> FNames;
};

// A property of T that Routine writes from the layout's value.
template <class T, class F> TPropertyInfo Apply(F Routine) {
  return {[Routine](TPersistent& Instance, const TLayoutValue& Value) {
            Routine(static_cast<T&>(Instance), Value);
          },
          nullptr, nullptr};
}

// A property written through a setter, the value read by Convert.
template <class T, class A, class C> TPropertyInfo Setter(void (T::*Set)(A), C Convert) {
  return Apply<T>(
      [Set, Convert](T& Object, const TLayoutValue& Value) { (Object.*Set)(Convert(Value)); });
}

// A property that leads to a settings object that Get returns.
template <class T, class R> TPropertyInfo Settings(R* (T::*Get)() const) {
  return {
      nullptr,
      [Get](TPersistent& Instance) -> TPersistent* { return (static_cast<T&>(Instance).*Get)(); },
      nullptr};
}

// An event that takes handlers of kind H; Assign puts one in.
template <class H, class T, class F> TPropertyInfo EventOf(F Assign) {
  return {nullptr, nullptr, [Assign](TPersistent& Instance, const TLayoutHandler& Handler) {
            const H* Routine = std::get_if<H>(&Handler);
            if (!Routine)
              throw EReadError("wrong kind of handler");
            Assign(static_cast<T&>(Instance), *Routine);
          }};
}

// An event held in a public slot, and one set through a setter.
template <class T, class H> TPropertyInfo Event(H T::*Slot) {
  return EventOf<H, T>([Slot](T& Object, const H& Routine) { Object.*Slot = Routine; });
}
template <class T, class H> TPropertyInfo EventSetter(void (T::*Set)(H)) {
  return EventOf<H, T>([Set](T& Object, const H& Routine) { (Object.*Set)(Routine); });
}

// A factory that a layout creates T through.
template <class T> TClassInfo::TFactory Creates() {
  return [](TComponent* Owner) -> TComponent* { return new T(Owner); };
}

// Registers Info as the class of T, so that ClassOf finds it.
template <class T> TClassInfo& Declare(TClassInfo Info) {
  TClassInfo& Registered = RegisterClass(std::move(Info));
  RegisterType(typeid(T), Registered);
  return Registered;
}

} // namespace LayoutProperties
