// Classes as runtime objects: name, script package, base class, config
// section, constructor and reflected properties, registered by path.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Core/Object/Object.h"
#include "Core/Object/Property.h"

class Class : public Object {
 public:
  Class(std::string package, std::string name, Class* super, std::string configSection,
        std::function<Object*()> factory);

  static Class* StaticClass();
  Class* GetClass() const override { return StaticClass(); }

  const std::string& GetPackage() const { return Package; }
  const std::string& GetConfigSection() const { return ConfigSection; }
  Class* GetSuperClass() const { return Super; }
  // "/Script/Corvellin.CVNSpot"
  std::string GetPathName() const override { return Package + "." + GetName(); }
  bool IsChildOf(const Class* other) const;
  bool IsAbstract() const { return !Factory; }

  // Creates an instance (not yet given an outer); nullptr for abstract classes.
  Object* Construct() const;
  // The class default object, made on first use.
  Object* GetDefaultObject();

  void AddProperty(Property property);
  // Own properties first, then the bases', by name without regard to case.
  const Property* FindProperty(const std::string& name) const;
  std::vector<const Property*> GetAllProperties() const;
  const std::vector<Property>& GetOwnProperties() const { return Properties; }

 private:
  std::string Package;
  Class* Super;
  std::string ConfigSection;
  std::function<Object*()> Factory;
  std::vector<Property> Properties;
  std::unique_ptr<Object> DefaultObject;
};

// Every class of the program by path and by plain name.
class ClassRegistry {
 public:
  static ClassRegistry& Get();
  void Register(Class* cls);
  // Accepts "/Script/Pkg.Name" or a plain "Name".
  Class* Find(const std::string& pathOrName) const;
  const std::vector<Class*>& All() const { return Classes; }
  bool HasPackage(const std::string& package) const;

 private:
  std::vector<Class*> Classes;
};

// Builds a class and its property table in a class getter:
//   Class* CVNSpot::StaticClass() {
//     static Class* C = ClassBuilder<CVNSpot, Actor>("/Script/Corvellin", "CVNSpot", "Engine")
//         .Prop("Id", &CVNSpot::Id, CPF_Edit | CPF_BlueprintReadWrite).Build();
//     return C;
//   }
template <class T, class Base>
class ClassBuilder {
 public:
  ClassBuilder(const std::string& package, const std::string& name, const std::string& configSection) {
    std::function<Object*()> factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      factory = [] { return static_cast<Object*>(new T()); };
    }
    Built = new Class(package, name, Base::StaticClass(), configSection, std::move(factory));
  }
  // member may belong to a base class of T (a base's field shown on T).
  template <class M, class Owner>
  ClassBuilder& Prop(const std::string& name, M Owner::*member, uint32_t flags) {
    static_assert(std::is_base_of_v<Owner, T>);
    Built->AddProperty(MakeProperty<Owner, M>(name, member, flags));
    return *this;
  }
  Class* Build() {
    ClassRegistry::Get().Register(Built);
    return Built;
  }

 private:
  Class* Built;
};

// Creates an object of a class (T or a subclass given by cls) with an outer
// that owns it (the transient package when outer is null).
template <class T>
T* NewObject(Object* outer, Class* cls, const std::string& name) {
  if (cls == nullptr) cls = T::StaticClass();
  if (!cls->IsChildOf(T::StaticClass())) return nullptr;
  Object* raw = cls->Construct();
  T* typed = dynamic_cast<T*>(raw);
  if (typed == nullptr) {
    delete raw;
    return nullptr;
  }
  typed->Name = name.empty() ? cls->GetName() : name;
  Object* owner = outer != nullptr ? outer : GetTransientPackage();
  typed->Outer = owner;
  owner->AdoptSubobject(std::unique_ptr<Object>(typed));
  return typed;
}
