// Console variable registry: registration, lookup, command-line switches and console lines.
#include "Core/Console/ConsoleManager.h"

#include "Core/Misc/Log.h"

namespace {
// Keeps console variables in a map keyed by lower-case name and routes text input to them. The
// registration overloads end in Add, which counts registrations per name, and
// UnregisterConsoleObject counts them down again. Command-line switches and console lines both
// look the name up and call Set with their own priority, so a console line overrides a switch but
// not the reverse.
std::string ToLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// A static object that registers in its constructor finishes construction after the manager does,
// so it is destroyed first and can still unregister at exit.
ConsoleManager& ConsoleManager::Get() {
  static ConsoleManager manager;
  // A plain flag rather than a second static: registering the engine's variables calls Get()
  // again, which must then find the manager ready.
  if (!manager.EngineVariablesRegistered) {
    manager.EngineVariablesRegistered = true;
    RegisterEngineConsoleVariables();
  }
  return manager;
}

// Takes ownership. For a name already present, the new variable is destroyed with its default and
// help, and the caller gets the first one, even if its type differs.
ConsoleVariable* ConsoleManager::Add(std::unique_ptr<ConsoleVariable> variable) {
  // Tested before the map is indexed, since indexing would create an entry.
  if (variable->GetName().empty()) return nullptr;
  Entry& entry = Variables[ToLower(variable->GetName())];
  if (entry.Variable == nullptr)
    entry.Variable = std::move(variable);
  else
    Log::Warning("console variable %s registered twice; keeping the first", entry.Variable->GetName().c_str());
  ++entry.Registrations;
  return entry.Variable.get();
}

ConsoleVariable* ConsoleManager::RegisterConsoleVariable(const std::string& name, int32_t defaultValue,
                                                         const std::string& help) {
  return Add(std::make_unique<ConsoleVariable>(name, defaultValue, help));
}

ConsoleVariable* ConsoleManager::RegisterConsoleVariable(const std::string& name, float defaultValue,
                                                         const std::string& help) {
  return Add(std::make_unique<ConsoleVariable>(name, defaultValue, help));
}

ConsoleVariable* ConsoleManager::RegisterConsoleVariable(const std::string& name, const std::string& defaultValue,
                                                         const std::string& help) {
  return Add(std::make_unique<ConsoleVariable>(name, defaultValue, help));
}

ConsoleVariable* ConsoleManager::RegisterConsoleVariable(const std::string& name, const char* defaultValue,
                                                         const std::string& help) {
  // A std::string must not be built from a null pointer, so null becomes empty text.
  return RegisterConsoleVariable(name, std::string(defaultValue != nullptr ? defaultValue : ""), help);
}

ConsoleVariable* ConsoleManager::FindConsoleVariable(const std::string& name) const {
  const auto found = Variables.find(ToLower(name));
  return found == Variables.end() ? nullptr : found->second.Variable.get();
}

// Reads the variable's name, so the pointer must still be live. A variable that is not the one
// stored under its name is left alone.
void ConsoleManager::UnregisterConsoleObject(ConsoleVariable* variable) {
  if (variable == nullptr) return;
  const auto found = Variables.find(ToLower(variable->GetName()));
  if (found == Variables.end() || found->second.Variable.get() != variable) return;
  // After two registrations the first call lowers the count to 1 and keeps the variable; the
  // second reaches 0 and destroys it.
  if (--found->second.Registrations <= 0) Variables.erase(found);
}

std::vector<std::string> ConsoleManager::FindNamesStartingWith(const std::string& prefix) const {
  const std::string lowerPrefix = ToLower(prefix);
  std::vector<std::string> names;
  // The map is sorted, so matching keys are adjacent and the first mismatch ends the search. An
  // empty prefix matches every name.
  for (auto it = Variables.lower_bound(lowerPrefix); it != Variables.end(); ++it) {
    if (it->first.compare(0, lowerPrefix.size(), lowerPrefix) != 0) break;
    names.push_back(it->second.Variable->GetName());
  }
  return names;
}

void ConsoleManager::ApplyCommandLine(const std::vector<std::pair<std::string, std::string>>& nameValues) {
  for (const auto& [rawName, value] : nameValues) {
    const std::string name = (!rawName.empty() && rawName.front() == '-') ? rawName.substr(1) : rawName;
    // Unknown names are skipped and not remembered, so a variable registered after this call keeps
    // its default.
    if (ConsoleVariable* variable = FindConsoleVariable(name)) variable->Set(value, ECVF_SetByCommandline);
  }
}

bool ConsoleManager::ProcessConsoleLine(const std::string& line, std::string& reply) {
  size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  size_t nameEnd = begin;
  while (nameEnd < line.size() && !IsBlank(line[nameEnd])) ++nameEnd;
  const std::string name = line.substr(begin, nameEnd - begin);
  ConsoleVariable* variable = FindConsoleVariable(name);
  if (variable == nullptr) {
    // A blank line gives an empty reply, still with false.
    reply = name.empty() ? std::string() : "Unknown command '" + name + "'";
    return false;
  }
  size_t valueBegin = nameEnd;
  while (valueBegin < line.size() && IsBlank(line[valueBegin])) ++valueBegin;
  size_t valueEnd = line.size();
  while (valueEnd > valueBegin && IsBlank(line[valueEnd - 1])) --valueEnd;
  // Blanks inside the value survive: "name  a b " sets "a b". A name followed only by blanks is a
  // query.
  if (valueBegin < valueEnd) {
    variable->Set(line.substr(valueBegin, valueEnd - valueBegin), ECVF_SetByConsole);
    // Reads the value back after conversion, so unreadable text given to an int variable is
    // answered with "0".
    reply = variable->GetName() + " = \"" + variable->GetString() + "\"";
    return true;
  }
  reply = variable->GetName() + " = \"" + variable->GetString() + "\"";
  if (!variable->GetHelp().empty()) reply += "  (" + variable->GetHelp() + ")";
  return true;
}
