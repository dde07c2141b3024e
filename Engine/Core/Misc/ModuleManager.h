// Statically linked modules and the project's name, recorded at program
// start before the engine initialises.
#pragma once

#include <string>
#include <vector>

struct ModuleInfo {
  std::string Name;
  bool bIsPrimaryGameModule = false;
  bool bSupportsAutomaticShutdown = true;
  bool bSupportsDynamicReloading = true;
  bool bIsGameModule = true;
};

class ModuleManager {
 public:
  static ModuleManager& Get();
  void RegisterStaticModule(const ModuleInfo& info);
  const ModuleInfo* FindModule(const std::string& name) const;
  const std::vector<ModuleInfo>& GetModules() const { return Modules; }

 private:
  std::vector<ModuleInfo> Modules;
};

// The project's name, written by the game module at start-up.
std::string& InternalProjectName();
