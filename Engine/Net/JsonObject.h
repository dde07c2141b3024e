// A JSON object read from a document: typed access to its fields by name.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

class JsonObject {
 public:
  explicit JsonObject(nlohmann::json value);

  bool HasField(const std::string& name) const;
  // The number field, or 0 when it is missing or not a number.
  double GetNumberField(const std::string& name) const;
  bool TryGetNumberField(const std::string& name, double& out) const;
  // True and the text when the field is a string; false and out untouched otherwise.
  bool TryGetStringField(const std::string& name, std::string& out) const;

 private:
  nlohmann::json Value;
};
