// Loads content assets by object path ("/Game/City/Sounds/Rain.Rain") and
// keeps each one for the rest of the run. Each asset kind (meshes,
// materials, textures, sounds) registers a loader for its class.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Class;
class Object;

class AssetRegistry {
 public:
  using Loader = std::function<std::unique_ptr<Object>(const std::string& objectPath, const std::string& filePath)>;
  static AssetRegistry& Get();

  // Registers a loader for assets of cls (and its subclasses unless a closer
  // loader exists) stored in files with one of the extensions (".json" ...).
  void RegisterLoader(Class* cls, std::vector<std::string> extensions, Loader loader);

  // The asset at objectPath as an object of cls or a subclass; nullptr and
  // one line on standard error when it is missing or unreadable.
  Object* Load(Class* cls, const std::string& objectPath);
  template <class T>
  T* Load(const std::string& objectPath) {
    return dynamic_cast<T*>(Load(T::StaticClass(), objectPath));
  }
  // Adds an object made in code (built-in shapes, default materials).
  void Add(const std::string& objectPath, std::unique_ptr<Object> object);
  Object* FindLoaded(const std::string& objectPath) const;

  // "/Game/A/B.B" -> "<Content>/A/B" without extension; "/Engine/..." -> engine content.
  static std::string ObjectPathToFileBase(const std::string& objectPath);
  // Drops everything (tests).
  void Clear();

 private:
  struct Entry {
    Class* Cls;
    std::vector<std::string> Extensions;
    Loader Load;
  };
  std::vector<Entry> Loaders;
  std::map<std::string, std::unique_ptr<Object>> Loaded;
  std::map<std::string, bool> Failed;
};
