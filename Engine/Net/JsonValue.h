// One parsed JSON value (the top of a document): what kind it is, and the
// object view when it is an object.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

class JsonObject;

class JsonValue {
 public:
  explicit JsonValue(nlohmann::json value);

  bool IsObject() const { return Value.is_object(); }
  bool IsArray() const { return Value.is_array(); }
  // Null when the value is not an object.
  std::shared_ptr<JsonObject> AsObject() const;

 private:
  nlohmann::json Value;
};
