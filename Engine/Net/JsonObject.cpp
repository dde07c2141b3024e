// A JSON object read from a document.
#include "Net/JsonObject.h"

#include <utility>

// Reads fields by name from a held JSON value. The getters go through HasField first, so a value
// that is not an object simply has no fields.
JsonObject::JsonObject(nlohmann::json value) : Value(std::move(value)) {}

bool JsonObject::HasField(const std::string& name) const { return Value.is_object() && Value.contains(name); }

double JsonObject::GetNumberField(const std::string& name) const {
  double number = 0;
  return TryGetNumberField(name, number) ? number : 0.0;
}

bool JsonObject::TryGetNumberField(const std::string& name, double& out) const {
  if (!HasField(name)) return false;
  // The const operator[] needs an existing key, which HasField has just confirmed.
  const nlohmann::json& field = Value[name];
  if (!field.is_number()) return false;
  out = field.get<double>();
  return true;
}

bool JsonObject::TryGetStringField(const std::string& name, std::string& out) const {
  if (!HasField(name)) return false;
  const nlohmann::json& field = Value[name];
  if (!field.is_string()) return false;
  out = field.get<std::string>();
  return true;
}
