// One console variable: a typed value (int, float or string) with a help text, the priority
// of whoever set it last, and an optional callback that runs after each accepted change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Who set a value; a later Set with a lower priority than the current one is ignored.
enum EConsoleVariableFlags {
  ECVF_Default = 0,
  ECVF_SetByConstructor = 0,
  ECVF_SetByScalability = 1,
  ECVF_SetByGameSetting = 2,
  ECVF_SetByProjectSetting = 3,
  ECVF_SetByIni = 4,
  ECVF_SetByCommandline = 5,
  ECVF_SetByCode = 6,
  ECVF_SetByConsole = 7,
};

class ConsoleVariable {
 public:
  enum class Type {
    Int,
    Float,
    String,
  };

  ConsoleVariable(std::string name, int32_t defaultValue, std::string help);
  ConsoleVariable(std::string name, float defaultValue, std::string help);
  ConsoleVariable(std::string name, std::string defaultValue, std::string help);

  const std::string& GetName() const { return Name; }
  const std::string& GetHelp() const { return Help; }

  int32_t GetInt() const;
  float GetFloat() const;
  std::string GetString() const;
  bool GetBool() const;

  // Ints read like wcstol, floats like wcstod (unreadable text gives 0).
  void Set(const std::string& value, EConsoleVariableFlags by = ECVF_SetByCode);
  void Set(const char* value, EConsoleVariableFlags by = ECVF_SetByCode);
  void Set(int32_t value, EConsoleVariableFlags by = ECVF_SetByCode);
  void Set(float value, EConsoleVariableFlags by = ECVF_SetByCode);
  void Set(double value, EConsoleVariableFlags by = ECVF_SetByCode);

  EConsoleVariableFlags GetPriority() const { return Priority; }

  void SetOnChangedCallback(std::function<void(ConsoleVariable&)> callback);
  void ClearOnChangedCallback();

  bool IsInt() const { return ValueType == Type::Int; }
  bool IsFloat() const { return ValueType == Type::Float; }
  bool IsString() const { return ValueType == Type::String; }

 private:
  bool Accepts(EConsoleVariableFlags by);
  void NotifyChanged();

  std::string Name;
  std::string Help;
  Type ValueType;
  int32_t IntValue = 0;
  float FloatValue = 0.0f;
  std::string StringValue;
  EConsoleVariableFlags Priority = ECVF_SetByConstructor;
  std::function<void(ConsoleVariable&)> OnChanged;
  bool InCallback = false;
};
