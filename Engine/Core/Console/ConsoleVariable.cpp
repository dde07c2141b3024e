// Console variable values: conversions between the stored type and the requested one.
#include "Core/Console/ConsoleVariable.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "Core/Misc/NumberText.h"

namespace {
// Stores one value in the field that matches the variable's fixed type and converts on the way in
// and out. A Set first passes the priority check in Accepts, then converts to the stored type,
// then calls NotifyChanged; the const char* and double overloads do this by forwarding to another
// overload. Getters convert on each call and change nothing.
int32_t FloatToInt(float value) {
  if (std::isnan(value)) return 0;
  // Casting an out-of-range float to int is undefined, so the ends are clamped first. The literal
  // rounds to 2147483648.0f; the next float below it, 2147483520, still fits.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Accepts true, yes and on in any ASCII case, or text that parses to a nonzero number: "0.5" is
// true, "off" parses to 0 and is false. GetInt has no such words, so "true" reads as 0 there.
bool IsTrueText(const std::string& text) {
  auto equalsLower = [&text](const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
      if (i >= text.size()) return false;
      const char c = text[i];
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != word[i]) return false;
    }
    // The whole text must match: "one" runs past "on" and fails.
    return i == text.size();
  };
  return equalsLower("true") || equalsLower("yes") || equalsLower("on") || NumberText::ParseFloat(text) != 0.0f;
}
}  // namespace

ConsoleVariable::ConsoleVariable(std::string name, int32_t defaultValue, std::string help)
    : Name(std::move(name)), Help(std::move(help)), ValueType(Type::Int), IntValue(defaultValue) {}

ConsoleVariable::ConsoleVariable(std::string name, float defaultValue, std::string help)
    : Name(std::move(name)), Help(std::move(help)), ValueType(Type::Float), FloatValue(defaultValue) {}

ConsoleVariable::ConsoleVariable(std::string name, std::string defaultValue, std::string help)
    : Name(std::move(name)), Help(std::move(help)), ValueType(Type::String), StringValue(std::move(defaultValue)) {}

int32_t ConsoleVariable::GetInt() const {
  switch (ValueType) {
    case Type::Int:
      return IntValue;
    case Type::Float:
      return FloatToInt(FloatValue);
    case Type::String:
      return NumberText::ParseInt(StringValue);
  }
  return 0;
}

float ConsoleVariable::GetFloat() const {
  switch (ValueType) {
    case Type::Int:
      return static_cast<float>(IntValue);
    case Type::Float:
      return FloatValue;
    case Type::String:
      return NumberText::ParseFloat(StringValue);
  }
  return 0.0f;
}

std::string ConsoleVariable::GetString() const {
  switch (ValueType) {
    case Type::Int:
      return std::to_string(IntValue);
    case Type::Float:
      return NumberText::FormatFloat(FloatValue);
    case Type::String:
      return StringValue;
  }
  return {};
}

bool ConsoleVariable::GetBool() const {
  switch (ValueType) {
    case Type::Int:
      return IntValue != 0;
    case Type::Float:
      return FloatValue != 0.0f;
    case Type::String:
      return IsTrueText(StringValue);
  }
  return false;
}

// Equal priority passes, so the latest of two equal setters wins. Acceptance also records the new
// priority: after a console set (7), a set from code (6) is dropped without a callback.
bool ConsoleVariable::Accepts(EConsoleVariableFlags by) {
  if (by < Priority) return false;
  Priority = by;
  return true;
}

void ConsoleVariable::Set(const std::string& value, EConsoleVariableFlags by) {
  if (!Accepts(by)) return;
  switch (ValueType) {
    case Type::Int:
      IntValue = NumberText::ParseInt(value);
      break;
    case Type::Float:
      FloatValue = NumberText::ParseFloat(value);
      break;
    case Type::String:
      StringValue = value;
      break;
  }
  // Runs even when the new value equals the old one.
  NotifyChanged();
}

void ConsoleVariable::Set(const char* value, EConsoleVariableFlags by) {
  Set(std::string(value != nullptr ? value : ""), by);
}

void ConsoleVariable::Set(int32_t value, EConsoleVariableFlags by) {
  if (!Accepts(by)) return;
  switch (ValueType) {
    case Type::Int:
      IntValue = value;
      break;
    case Type::Float:
      FloatValue = static_cast<float>(value);
      break;
    case Type::String:
      StringValue = std::to_string(value);
      break;
  }
  NotifyChanged();
}

void ConsoleVariable::Set(float value, EConsoleVariableFlags by) {
  if (!Accepts(by)) return;
  switch (ValueType) {
    case Type::Int:
      IntValue = FloatToInt(value);
      break;
    case Type::Float:
      FloatValue = value;
      break;
    case Type::String:
      StringValue = NumberText::FormatFloat(value);
      break;
  }
  NotifyChanged();
}

// Narrowing a double beyond float range is undefined, so such values become infinity first; an int
// variable then clamps them, so 1e300 stores INT32_MAX. NaN fails both comparisons and passes
// through the cast.
void ConsoleVariable::Set(double value, EConsoleVariableFlags by) {
  if (value > static_cast<double>(FLT_MAX))
    Set(HUGE_VALF, by);
  else if (value < -static_cast<double>(FLT_MAX))
    Set(-HUGE_VALF, by);
  else
    Set(static_cast<float>(value), by);
}

void ConsoleVariable::SetOnChangedCallback(std::function<void(ConsoleVariable&)> callback) {
  OnChanged = std::move(callback);
}

void ConsoleVariable::ClearOnChangedCallback() { OnChanged = nullptr; }

// A callback that sets its own variable changes the value but is not run again from inside.
void ConsoleVariable::NotifyChanged() {
  // Without the InCallback test, a callback that sets its own variable would recurse.
  if (!OnChanged || InCallback) return;
  InCallback = true;
  // The copy keeps the running function alive if the callback clears or replaces OnChanged.
  const std::function<void(ConsoleVariable&)> callback = OnChanged;  // may clear itself
  callback(*this);
  InCallback = false;
}
