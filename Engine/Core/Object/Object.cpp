// Object lifetime, ownership of subobjects and the transient package.
#include "Core/Object/Object.h"

#include <algorithm>

#include "Core/Object/Class.h"

// Manages the life of objects as a tree. Each object owns its Subobjects and points back through
// Outer, and AdoptSubobject sets both sides together. Marking flips flags down the tree without
// freeing memory, which happens when a child is released or its outer is destroyed. The handle is
// shared, so it can outlive the object and tell weak references that it is gone.
Object::Object() : Handle(std::make_shared<ObjectHandle>()) { Handle->Ptr = this; }

Object::~Object() {
  // Set first, so that children being destroyed already see this object as dying.
  Handle->PendingKill = true;
  // Children die before their outer; last made, first gone.
  while (!Subobjects.empty()) {
    // Taken out of the list before it is destroyed, so the child's destructor never runs while the
    // vector is being changed.
    std::unique_ptr<Object> last = std::move(Subobjects.back());
    Subobjects.pop_back();
    last.reset();
  }
  Handle->Ptr = nullptr;
}

Class* Object::StaticClass() {
  static Class* C = [] {
    auto* cls = new Class("/Script/CoreUObject", "Object", nullptr, "Engine", [] { return new Object(); });
    ClassRegistry::Get().Register(cls);
    return cls;
  }();
  return C;
}

Object* Object::GetTypedOuter(const Class* cls) const {
  // Starts at the outer, so the object itself is never the answer.
  for (Object* o = Outer; o != nullptr; o = o->Outer) {
    if (o->IsA(cls)) return o;
  }
  return nullptr;
}

bool Object::IsA(const Class* cls) const { return cls != nullptr && GetClass()->IsChildOf(cls); }

void Object::MarkPendingKill() {
  Handle->PendingKill = true;
  for (const auto& child : Subobjects) child->MarkPendingKill();
}

Object* Object::AdoptSubobject(std::unique_ptr<Object> child) {
  Object* raw = child.get();
  raw->Outer = this;
  Subobjects.push_back(std::move(child));
  return raw;
}

bool Object::ReleaseSubobject(Object* child) {
  auto it = std::find_if(Subobjects.begin(), Subobjects.end(),
                         [child](const std::unique_ptr<Object>& p) { return p.get() == child; });
  if (it == Subobjects.end()) return false;
  std::unique_ptr<Object> doomed = std::move(*it);
  Subobjects.erase(it);
  doomed.reset();
  return true;
}

Object* GetTransientPackage() {
  static Object* Package = [] {
    auto* p = new Object();  // lives for the whole run
    p->SetName("/Engine/Transient");
    return p;
  }();
  return Package;
}
