// Reflected properties: what a level file may set on a placed actor by name,
// and the object references an object keeps alive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"

// Turns a pointer to a class member into a Property whose closures write that member from JSON and
// read it back, so code holding only an Object pointer can reach it. MakeProperty picks a branch
// from the member's type at compile time, using ObjectRef and IsVectorOf to recognise object
// references and vectors. Plain values go through the PropertyDetail readers and writers, while
// object references travel as path strings resolved by LoadObjectForProperty. The setters and
// getters capture just the member pointer and cast the object to Owner without a check, so a
// Property must be applied only to objects of the class it was made for.
class Object;
class Class;

// Bits to be combined with |, for example CPF_Edit | CPF_BlueprintReadWrite is 3. The enum is
// unscoped, so the result goes into the uint32_t Flags without a cast.
enum PropertyFlags : uint32_t {
  CPF_None = 0,
  CPF_Edit = 1u << 0,                // editable on placed instances and class defaults
  CPF_BlueprintReadWrite = 1u << 1,  // also readable and writable from scripts
  CPF_Visible = 1u << 2,             // a component made by the constructor
  CPF_Held = 1u << 3,                // only keeps the referenced object alive
};

// MakeProperty derives this from the C++ type. Integral members other than bool all become Int, so
// their width and signedness are not recorded here.
enum class PropertyType { Bool, Int, Float, Double, String, Vector, Object, ObjectArray, StringArray, VectorArray };

struct Property {
  std::string Name;
  PropertyType Type = PropertyType::Int;
  uint32_t Flags = CPF_None;
  // Class of the referenced objects for Object and ObjectArray.
  std::function<Class*()> ObjectClass;
  // Sets the value from level-file JSON; false when the value does not fit.
  std::function<bool(Object*, const nlohmann::json&)> SetFromJson;
  // Reads the value back as JSON (object references as their path names).
  std::function<nlohmann::json(const Object*)> GetAsJson;

  // The closures do not look at Flags, so a caller that must respect editability has to ask this
  // before it calls SetFromJson.
  bool IsEditable() const { return (Flags & CPF_Edit) != 0; }
};

// Loads an asset (mesh, material, sound, texture ...) by object path for an
// object property; each asset kind registers its loader with the registry.
Object* LoadObjectForProperty(Class* cls, const std::string& path);

namespace PropertyDetail {
bool ReadBool(const nlohmann::json& j, bool& out);
bool ReadNumber(const nlohmann::json& j, double& out);
bool ReadString(const nlohmann::json& j, std::string& out);
bool ReadVector(const nlohmann::json& j, Vector& out);
nlohmann::json WriteBool(bool v);
nlohmann::json WriteNumber(double v);
nlohmann::json WriteString(const std::string& v);
nlohmann::json WriteVector(const Vector& v);
nlohmann::json WriteObject(const Object* o);
nlohmann::json WriteArray(const std::vector<nlohmann::json>& items);
// The array setters return false from fn for an item that does not fit, and store their new vector
// only when the whole call returns true.
bool ForEachItem(const nlohmann::json& j, const std::function<bool(const nlohmann::json&)>& fn);
}  // namespace PropertyDetail

// The items an object array may hold: plain pointers, or weak references to what
// other actors own.
template <class T>
struct ObjectRef : std::false_type {};
template <class T>
struct ObjectRef<T*> : std::true_type {
  using Target = T;
  static const Object* Get(const T* item) { return item; }
};
// Get yields null once the target is destroyed or pending kill, so a stale weak reference is
// written like an empty one.
template <class T>
struct ObjectRef<WeakObjectPtr<T>> : std::true_type {
  using Target = T;
  static const Object* Get(const WeakObjectPtr<T>& item) { return item.Get(); }
};

template <class T>
struct IsVectorOf : std::false_type {};
// Exposes the element type, on which MakeProperty branches a second time.
template <class T>
struct IsVectorOf<std::vector<T>> : std::true_type {
  using Item = T;
};

template <class Owner, class M>
Property MakeProperty(const std::string& name, M Owner::*member, uint32_t flags) {
  using namespace PropertyDetail;
  Property p;
  p.Name = name;
  p.Flags = flags;
  // bool has to be tested before the arithmetic branch, because it is an arithmetic type too and
  // would otherwise be read as a number.
  if constexpr (std::is_same_v<M, bool>) {
    p.Type = PropertyType::Bool;
    p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
      return ReadBool(j, static_cast<Owner*>(o)->*member);
    };
    p.GetAsJson = [member](const Object* o) { return WriteBool(static_cast<const Owner*>(o)->*member); };
  } else if constexpr (std::is_arithmetic_v<M>) {
    p.Type = std::is_integral_v<M>      ? PropertyType::Int
             : std::is_same_v<M, float> ? PropertyType::Float
                                        : PropertyType::Double;
    // Numbers of every width pass through double, so integers are exact up to 2^53, and a value of
    // 2.7 read for an integer member is stored as 2. If the JSON is not a number the member keeps
    // its value.
    p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
      double v = 0;
      if (!ReadNumber(j, v)) return false;
      static_cast<Owner*>(o)->*member = static_cast<M>(v);
      return true;
    };
    p.GetAsJson = [member](const Object* o) {
      return WriteNumber(static_cast<double>(static_cast<const Owner*>(o)->*member));
    };
  } else if constexpr (std::is_same_v<M, std::string>) {
    p.Type = PropertyType::String;
    p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
      return ReadString(j, static_cast<Owner*>(o)->*member);
    };
    p.GetAsJson = [member](const Object* o) { return WriteString(static_cast<const Owner*>(o)->*member); };
  } else if constexpr (std::is_same_v<M, Vector>) {
    p.Type = PropertyType::Vector;
    p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
      return ReadVector(j, static_cast<Owner*>(o)->*member);
    };
    p.GetAsJson = [member](const Object* o) { return WriteVector(static_cast<const Owner*>(o)->*member); };
  } else if constexpr (ObjectRef<M>::value) {
    using Target = typename ObjectRef<M>::Target;
    p.Type = PropertyType::Object;
    // A function rather than a stored pointer, so StaticClass runs when asked and not while the
    // Property is made. A class that makes a property of its own type during its static
    // initialisation would otherwise re-enter that initialisation.
    p.ObjectClass = [] { return Target::StaticClass(); };
    p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
      std::string path;
      // JSON null is a valid way to clear the reference and counts as success.
      if (j.is_null()) {
        static_cast<Owner*>(o)->*member = M(nullptr);
        return true;
      }
      if (!ReadString(j, path)) return false;
      // The cast gives null for an object of another class just as for a failed load. In both
      // cases the member is set to null and the result is false, whereas JSON that is no string
      // leaves the old reference in place.
      auto* loaded = dynamic_cast<Target*>(LoadObjectForProperty(Target::StaticClass(), path));
      static_cast<Owner*>(o)->*member = M(loaded);
      return loaded != nullptr;
    };
    p.GetAsJson = [member](const Object* o) {
      return WriteObject(ObjectRef<M>::Get(static_cast<const Owner*>(o)->*member));
    };
  } else if constexpr (IsVectorOf<M>::value) {
    using Item = typename IsVectorOf<M>::Item;
    if constexpr (std::is_same_v<Item, std::string>) {
      p.Type = PropertyType::StringArray;
      p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
        // Collected in a local vector and moved into the member only if every item was read, so
        // one bad item leaves the old array whole.
        std::vector<std::string> items;
        bool ok = ForEachItem(j, [&](const nlohmann::json& e) {
          std::string s;
          if (!ReadString(e, s)) return false;
          items.push_back(s);
          return true;
        });
        if (ok) static_cast<Owner*>(o)->*member = std::move(items);
        return ok;
      };
      p.GetAsJson = [member](const Object* o) {
        std::vector<nlohmann::json> out;
        for (const auto& s : static_cast<const Owner*>(o)->*member) out.push_back(WriteString(s));
        return WriteArray(out);
      };
    } else if constexpr (std::is_same_v<Item, Vector>) {
      p.Type = PropertyType::VectorArray;
      p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
        std::vector<Vector> items;
        bool ok = ForEachItem(j, [&](const nlohmann::json& e) {
          Vector v;
          if (!ReadVector(e, v)) return false;
          items.push_back(v);
          return true;
        });
        if (ok) static_cast<Owner*>(o)->*member = std::move(items);
        return ok;
      };
      p.GetAsJson = [member](const Object* o) {
        std::vector<nlohmann::json> out;
        for (const auto& v : static_cast<const Owner*>(o)->*member) out.push_back(WriteVector(v));
        return WriteArray(out);
      };
    } else {
      // Items that are neither strings nor Vectors must be object references; a std::vector<float>
      // member stops the build here.
      static_assert(ObjectRef<Item>::value, "unsupported array property");
      using Target = typename ObjectRef<Item>::Target;
      p.Type = PropertyType::ObjectArray;
      p.ObjectClass = [] { return Target::StaticClass(); };
      p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
        std::vector<Item> items;
        bool ok = ForEachItem(j, [&](const nlohmann::json& e) {
          std::string path;
          if (!ReadString(e, path)) return false;
          // A missing asset leaves a hole rather than shifting the others.
          items.push_back(Item(dynamic_cast<Target*>(LoadObjectForProperty(Target::StaticClass(), path))));
          return true;
        });
        if (ok) static_cast<Owner*>(o)->*member = std::move(items);
        return ok;
      };
      p.GetAsJson = [member](const Object* o) {
        std::vector<nlohmann::json> out;
        // Null entries are written too, so positions in the JSON match those in the member.
        for (const auto& item : static_cast<const Owner*>(o)->*member) {
          out.push_back(WriteObject(ObjectRef<Item>::Get(item)));
        }
        return WriteArray(out);
      };
    }
  } else {
    // The condition depends on M, so it fires only when this branch is instantiated; a plain false
    // could be rejected even when no such property exists.
    static_assert(sizeof(M) == 0, "unsupported property type");
  }
  return p;
}
