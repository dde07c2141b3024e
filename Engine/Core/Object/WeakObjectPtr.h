// A reference that does not keep its object alive and reads as null once
// the object is destroyed (or marked for destruction).
#pragma once

#include <memory>

#include "Core/Object/Object.h"

template <class T>
class WeakObjectPtr {
 public:
  WeakObjectPtr() = default;
  WeakObjectPtr(std::nullptr_t) {}
  WeakObjectPtr(const T* object) {  // NOLINT(google-explicit-constructor)
    if (object != nullptr) Handle = object->GetHandle();
  }
  template <class U>
  WeakObjectPtr(const WeakObjectPtr<U>& other) : Handle(other.GetHandleRecord()) {  // NOLINT
    static_assert(std::is_base_of_v<T, U>);
  }

  T* Get() const {
    if (!Handle || Handle->Ptr == nullptr || Handle->PendingKill) return nullptr;
    return static_cast<T*>(Handle->Ptr);
  }
  bool IsValid() const { return Get() != nullptr; }
  explicit operator bool() const { return IsValid(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { Handle.reset(); }
  bool operator==(const WeakObjectPtr& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  const std::shared_ptr<ObjectHandle>& GetHandleRecord() const { return Handle; }

 private:
  std::shared_ptr<ObjectHandle> Handle;
};
