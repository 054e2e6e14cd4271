// The classes that layouts may name, and the settings objects' classes.
#include "toolkit/Layout.h"

#include <memory>
#include <typeindex>
#include <utility>

// Registering a property under a name already present replaces its info; the class is returned so
// that calls can chain.
TClassInfo& TClassInfo::Property(const std::string& Name, TPropertyInfo Info) {
  FProperties[Name] = std::move(Info);
  return *this;
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view Name) const {
  // Walks up the parent chain, so a property on the class itself shadows one of the same name on
  // an ancestor; the result is null when no class in the chain has it.
  for (const TClassInfo* Class = this; Class; Class = Class->FParent) {
    const auto It = Class->FProperties.find(Name);
    if (It != Class->FProperties.end())
      return &It->second;
  }
  return nullptr;
}

namespace {

struct TRegistry {
  // std::less<> lets a lookup take a string_view without building a string.
  std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>> Classes;
  std::map<std::type_index, const TClassInfo*> Types;
};

TRegistry& Registry() {
  // Built on first use, so a registration from any file's static initialiser finds it ready.
  static TRegistry Instance;
  return Instance;
}

} // namespace

TClassInfo& RegisterClass(TClassInfo Info) {
  // For a new name, operator[] creates an empty slot, which the else branch fills.
  std::unique_ptr<TClassInfo>& Slot = Registry().Classes[Info.Name()];
  // A class registered again is replaced in place: derived classes keep
  // pointing at it.
  if (Slot)
    *Slot = std::move(Info);
  else
    Slot = std::make_unique<TClassInfo>(std::move(Info));
  return *Slot;
}

const TClassInfo* FindClass(std::string_view Name) {
  const auto& Classes = Registry().Classes;
  const auto It = Classes.find(Name);
  return It == Classes.end() ? nullptr : It->second.get();
}

const TClassInfo* ClassOf(const TPersistent& Instance) {
  const auto& Types = Registry().Types;
  // typeid gives the dynamic type, so an instance of an unregistered subclass gets null rather
  // than its base's info.
  const auto It = Types.find(std::type_index(typeid(Instance)));
  return It == Types.end() ? nullptr : It->second;
}

void RegisterType(const std::type_info& Type, const TClassInfo& Info) {
  Registry().Types[std::type_index(Type)] = &Info;
}
