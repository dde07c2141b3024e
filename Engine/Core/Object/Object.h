// The object model: every engine and game object has a class, a name and an
// outer. Objects own the subobjects created with them as outer; weak
// references go stale the moment an object is marked for destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Class;
class Object;

// Creates an object (see Class.h).
template <class T>
T* NewObject(Object* outer = nullptr, Class* cls = nullptr, const std::string& name = "");

// Shared record that weak references hold; cleared when the object dies.
struct ObjectHandle {
  Object* Ptr = nullptr;
  bool PendingKill = false;
};

// Declares the reflection glue of a class: its static class getter, the
// virtual class query and the Super alias.
#define CVN_CLASS(ThisClass, SuperClass) \
 public:                                 \
  using Super = SuperClass;              \
  static Class* StaticClass();           \
  Class* GetClass() const override { return StaticClass(); }

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static Class* StaticClass();
  virtual Class* GetClass() const { return StaticClass(); }

  const std::string& GetName() const { return Name; }
  void SetName(const std::string& name) { Name = name; }
  Object* GetOuter() const { return Outer; }
  // Walks the outers up to the first object of the given class.
  Object* GetTypedOuter(const Class* cls) const;
  // "Package.Name" of classes, the asset path of assets, else the name.
  virtual std::string GetPathName() const { return Name; }

  bool IsA(const Class* cls) const;
  template <class T>
  bool IsA() const {
    return IsA(T::StaticClass());
  }

  // False once the object is marked for destruction.
  bool IsValidObject() const { return !Handle->PendingKill; }
  // Marks the object dead: weak references go stale now, memory goes later.
  void MarkPendingKill();
  const std::shared_ptr<ObjectHandle>& GetHandle() const { return Handle; }

  // Ownership of subobjects (components, dynamic material instances ...).
  Object* AdoptSubobject(std::unique_ptr<Object> child);
  // Destroys a subobject now; false when this object does not own it.
  bool ReleaseSubobject(Object* child);
  const std::vector<std::unique_ptr<Object>>& GetSubobjects() const { return Subobjects; }

 private:
  friend class Class;
  template <class T>
  friend T* NewObject(Object* outer, Class* cls, const std::string& name);

  std::string Name;
  Object* Outer = nullptr;
  std::shared_ptr<ObjectHandle> Handle;
  std::vector<std::unique_ptr<Object>> Subobjects;
};

// True when the pointer is set and the object is not marked for destruction.
inline bool IsValid(const Object* object) { return object != nullptr && object->IsValidObject(); }

template <class T>
T* Cast(Object* object) {
  return dynamic_cast<T*>(object);
}
template <class T>
const T* Cast(const Object* object) {
  return dynamic_cast<const T*>(object);
}

// Where objects without an outer live: alive until program exit.
Object* GetTransientPackage();
