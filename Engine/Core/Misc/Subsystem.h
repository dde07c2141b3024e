// Servers and helpers that a world or the engine owns, made on first use by
// type, so that each layer can hang its state on them without the owner
// knowing every kind in advance.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Subsystem {
 public:
  virtual ~Subsystem() = default;
};

template <class OwnerT>
class SubsystemCollection {
 public:
  explicit SubsystemCollection(OwnerT* owner) : Owner(owner) {}
  SubsystemCollection(const SubsystemCollection&) = delete;
  SubsystemCollection& operator=(const SubsystemCollection&) = delete;
  ~SubsystemCollection() { Clear(); }

  // The subsystem of type T, made with T(OwnerT*) the first time it is asked for.
  template <class T>
  T* Get() {
    auto it = Index.find(std::type_index(typeid(T)));
    if (it != Index.end()) return static_cast<T*>(Items[it->second].get());
    auto item = std::make_unique<T>(Owner);
    T* raw = item.get();
    Index[std::type_index(typeid(T))] = Items.size();
    Items.push_back(std::move(item));
    return raw;
  }
  // The subsystem if it was made already, else nullptr.
  template <class T>
  T* Find() const {
    auto it = Index.find(std::type_index(typeid(T)));
    return it == Index.end() ? nullptr : static_cast<T*>(Items[it->second].get());
  }
  // Destroys in reverse order of making.
  void Clear() {
    while (!Items.empty()) Items.pop_back();
    Index.clear();
  }

 private:
  OwnerT* Owner;
  std::vector<std::unique_ptr<Subsystem>> Items;
  std::unordered_map<std::type_index, size_t> Index;
};
