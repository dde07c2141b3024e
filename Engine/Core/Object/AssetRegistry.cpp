// Asset loading by object path, with one cache for the whole run.
#include "Core/Object/AssetRegistry.h"

#include "Core/IO/Paths.h"
#include "Core/Misc/Log.h"
#include "Core/Object/Class.h"
#include "Core/String/StringUtil.h"

namespace {

// "/Game/A/B.B" and "/Game/A/B" name the same asset.
std::string PackagePath(const std::string& objectPath) {
  const size_t slash = objectPath.rfind('/');
  // Searching from the last slash leaves dots in folder names alone: "/Game/v1.2/B.B" becomes
  // "/Game/v1.2/B".
  const size_t dot = objectPath.find('.', slash == std::string::npos ? 0 : slash);
  return dot == std::string::npos ? objectPath : objectPath.substr(0, dot);
}

}  // namespace

AssetRegistry& AssetRegistry::Get() {
  static AssetRegistry Registry;
  return Registry;
}

void AssetRegistry::RegisterLoader(Class* cls, std::vector<std::string> extensions, Loader loader) {
  Loaders.push_back(Entry{cls, std::move(extensions), std::move(loader)});
}

std::string AssetRegistry::ObjectPathToFileBase(const std::string& objectPath) {
  const std::string package = PackagePath(objectPath);
  // No separator is added, so the content directory has to end with a slash.
  if (Str::StartsWith(package, "/Game/", false)) return Paths::ProjectContentDir() + package.substr(6);
  if (Str::StartsWith(package, "/Engine/", false)) return Paths::ProjectContentDir() + "Engine/" + package.substr(8);
  // Any other root gives an empty base, which Load treats as having no file.
  return {};
}

Object* AssetRegistry::FindLoaded(const std::string& objectPath) const {
  auto it = Loaded.find(PackagePath(objectPath));
  return it == Loaded.end() ? nullptr : it->second.get();
}

void AssetRegistry::Add(const std::string& objectPath, std::unique_ptr<Object> object) {
  object->SetName(PackagePath(objectPath));
  // Replacing an entry destroys the earlier object, so no raw pointer to it may still be in use.
  Loaded[PackagePath(objectPath)] = std::move(object);
}

Object* AssetRegistry::Load(Class* cls, const std::string& objectPath) {
  if (objectPath.empty() || cls == nullptr) return nullptr;
  const std::string key = PackagePath(objectPath);
  // The cache is checked before the failure list, so an object passed to Add is found even if
  // loading its path failed earlier. A cached object of an unrelated class gives nullptr without a
  // warning.
  if (Object* found = FindLoaded(key)) return found->IsA(cls) ? found : nullptr;
  // Failures are kept per path, whatever class was asked for, so a missing file is not probed and
  // reported on each request.
  if (Failed.count(key) != 0) return nullptr;

  const std::string base = ObjectPathToFileBase(key);
  // The closest registered class wins: a loader for a subclass of cls first.
  const Entry* best = nullptr;
  int bestDepth = -1;
  for (const Entry& e : Loaders) {
    // Either direction qualifies: a subclass loader yields something that is a cls, and a base
    // class loader may yield one.
    if (!e.Cls->IsChildOf(cls) && !cls->IsChildOf(e.Cls)) continue;
    for (const std::string& ext : e.Extensions) {
      if (base.empty() || !Paths::FileExists(base + ext)) continue;
      int depth = 0;
      // Depth counts the class and its bases, so a root class scores 1 and its direct subclass 2.
      // On a tie the loader registered first stays.
      for (const Class* c = e.Cls; c != nullptr; c = c->GetSuperClass()) ++depth;
      if (depth > bestDepth) {
        best = &e;
        bestDepth = depth;
      }
    }
  }
  if (best != nullptr) {
    for (const std::string& ext : best->Extensions) {
      if (!Paths::FileExists(base + ext)) continue;
      std::unique_ptr<Object> object = best->Load(key, base + ext);
      // A base class loader may return another kind of object; that one is dropped and the next
      // extension tried.
      if (object && object->IsA(cls)) {
        Object* raw = object.get();
        Add(key, std::move(object));
        return raw;
      }
    }
  }
  Failed[key] = true;
  Log::Warning("could not load %s '%s'", cls->GetName().c_str(), objectPath.c_str());
  return nullptr;
}

void AssetRegistry::Clear() {
  // Destroys the cached objects, so pointers from Load end here; the registered loaders stay.
  Loaded.clear();
  Failed.clear();
}
