// A console variable owned by a static object: registered when the object is built, and at
// exit its callback is cleared before it is unregistered.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "Core/Console/ConsoleManager.h"
#include "Core/Console/ConsoleVariable.h"

// Gives a static object scoped ownership of one registration in ConsoleManager. The constructor
// registers the name and keeps the pointer it gets back, the accessors read through that pointer,
// and the destructor gives the registration up. Two objects with the same name share one variable,
// which lives until both are gone.
template <class T>
class AutoConsoleVariable {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "console variables hold int32_t, float or std::string");

 public:
  AutoConsoleVariable(const char* name, T defaultValue, const char* help);
  ~AutoConsoleVariable();

  AutoConsoleVariable(const AutoConsoleVariable&) = delete;
  AutoConsoleVariable& operator=(const AutoConsoleVariable&) = delete;

  ConsoleVariable* operator->() const { return Variable; }
  ConsoleVariable* AsVariable() const { return Variable; }

  T GetValueOnGameThread() const {
    if constexpr (std::is_same_v<T, int32_t>)
      return Variable->GetInt();
    else if constexpr (std::is_same_v<T, float>)
      return Variable->GetFloat();
    else
      return Variable->GetString();
  }

 private:
  // Borrowed: the manager owns the variable. Null after registering an empty name, and the
  // accessors must not be dereferenced then.
  ConsoleVariable* Variable;
};

template <class T>
AutoConsoleVariable<T>::AutoConsoleVariable(const char* name, T defaultValue, const char* help)
    : Variable(ConsoleManager::Get().RegisterConsoleVariable(name, defaultValue, help != nullptr ? help : "")) {}

template <class T>
AutoConsoleVariable<T>::~AutoConsoleVariable() {
  if (Variable == nullptr) return;
  // Has to precede the unregister call, which destroys the variable when this was its last
  // registration.
  Variable->ClearOnChangedCallback();
  ConsoleManager::Get().UnregisterConsoleObject(Variable);
}
