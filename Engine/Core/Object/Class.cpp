// Class objects and the registry that finds them by path.
#include "Core/Object/Class.h"

#include "Core/String/StringUtil.h"

// Builds the runtime class objects and answers questions about them. Each Class points to its base
// through Super, and the inheritance test and property searches walk that chain from the class
// itself upwards. The registry holds plain pointers in registration order and does not delete
// them; a class can be found only after Register was called for it.
Class::Class(std::string package, std::string name, Class* super, std::string configSection,
             std::function<Object*()> factory)
    : Package(std::move(package)), Super(super), ConfigSection(std::move(configSection)), Factory(std::move(factory)) {
  SetName(name);
}

Class* Class::StaticClass() {
  static Class* C = [] {
    // Asking for the base here makes sure Object is built and registered first. The null factory
    // makes this class abstract.
    auto* cls = new Class("/Script/CoreUObject", "Class", Object::StaticClass(), "Engine", nullptr);
    ClassRegistry::Get().Register(cls);
    return cls;
  }();
  return C;
}

bool Class::IsChildOf(const Class* other) const {
  for (const Class* c = this; c != nullptr; c = c->Super) {
    if (c == other) return true;
  }
  return false;
}

Object* Class::Construct() const { return Factory ? Factory() : nullptr; }

Object* Class::GetDefaultObject() {
  if (!DefaultObject && Factory) {
    // The default object is owned by the class; without a factory the result stays nullptr.
    DefaultObject.reset(Factory());
    DefaultObject->SetName("Default__" + GetName());
  }
  return DefaultObject.get();
}

void Class::AddProperty(Property property) { Properties.push_back(std::move(property)); }

const Property* Class::FindProperty(const std::string& name) const {
  for (const Class* c = this; c != nullptr; c = c->Super) {
    for (const Property& p : c->Properties) {
      // When a base has a property of the same name, the more derived one wins.
      if (Str::EqualsIgnoreCase(p.Name, name)) return &p;
    }
  }
  return nullptr;
}

std::vector<const Property*> Class::GetAllProperties() const {
  std::vector<const Property*> out;
  for (const Class* c = this; c != nullptr; c = c->Super) {
    for (const Property& p : c->Properties) out.push_back(&p);
  }
  return out;
}

ClassRegistry& ClassRegistry::Get() {
  static ClassRegistry Registry;
  return Registry;
}

void ClassRegistry::Register(Class* cls) { Classes.push_back(cls); }

Class* ClassRegistry::Find(const std::string& pathOrName) const {
  // A dot marks a full path. For plain names shared by two packages, the first registered class is
  // returned.
  const bool isPath = pathOrName.find('.') != std::string::npos;
  for (Class* c : Classes) {
    if (isPath ? c->GetPathName() == pathOrName : c->GetName() == pathOrName) return c;
  }
  return nullptr;
}

bool ClassRegistry::HasPackage(const std::string& package) const {
  for (const Class* c : Classes) {
    if (c->GetPackage() == package) return true;
  }
  return false;
}
