// The registry of console variables, looked up by name without regard to case. Game classes
// register variables from static initialisers, so the manager is created on first use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Console/ConsoleVariable.h"

class ConsoleManager {
 public:
  static ConsoleManager& Get();

  // Registering a name twice returns the variable already registered under it; an empty
  // name registers nothing and gives null.
  ConsoleVariable* RegisterConsoleVariable(const std::string& name, int32_t defaultValue, const std::string& help);
  ConsoleVariable* RegisterConsoleVariable(const std::string& name, float defaultValue, const std::string& help);
  ConsoleVariable* RegisterConsoleVariable(const std::string& name, const std::string& defaultValue,
                                           const std::string& help);
  ConsoleVariable* RegisterConsoleVariable(const std::string& name, const char* defaultValue, const std::string& help);

  ConsoleVariable* FindConsoleVariable(const std::string& name) const;
  void UnregisterConsoleObject(ConsoleVariable* variable);

  // Registered names that start with prefix (case-insensitive), sorted.
  std::vector<std::string> FindNamesStartingWith(const std::string& prefix) const;

  // Each "-NAME=VALUE" switch whose NAME is registered sets it with command-line priority.
  void ApplyCommandLine(const std::vector<std::pair<std::string, std::string>>& nameValues);

  // One line typed into the in-game console: "name" answers the value and help, "name value"
  // sets it with console priority. False when the name is unknown.
  bool ProcessConsoleLine(const std::string& line, std::string& reply);

  ConsoleManager(const ConsoleManager&) = delete;
  ConsoleManager& operator=(const ConsoleManager&) = delete;

 private:
  ConsoleManager() = default;
  ~ConsoleManager() = default;
  ConsoleVariable* Add(std::unique_ptr<ConsoleVariable> variable);

  struct Entry {
    std::unique_ptr<ConsoleVariable> Variable;
    int Registrations = 0;  // the same name registered twice is dropped on the last unregister
  };
  std::map<std::string, Entry> Variables;  // keyed by lower-case name
  bool EngineVariablesRegistered = false;
};

// The engine's own variables; registered when the manager is first used.
void RegisterEngineConsoleVariables();

#include "Core/Console/AutoConsoleVariable.h"
