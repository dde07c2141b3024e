// The module list and the project name.
#include "Core/Misc/ModuleManager.h"

// Holds the module list and the project name in function-local statics, built on first call, so
// other static initialisers can use them in any order.
ModuleManager& ModuleManager::Get() {
  static ModuleManager Manager;
  return Manager;
}

void ModuleManager::RegisterStaticModule(const ModuleInfo& info) {
  // The first registration of a name wins.
  if (FindModule(info.Name) == nullptr) Modules.push_back(info);
}

const ModuleInfo* ModuleManager::FindModule(const std::string& name) const {
  for (const ModuleInfo& m : Modules) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

std::string& InternalProjectName() {
  static std::string Name;
  return Name;
}
