// One parsed JSON value.
#include "Net/JsonValue.h"

#include <utility>

#include "Net/JsonObject.h"

// Wraps one parsed value and hands out its object view as a copy.
JsonValue::JsonValue(nlohmann::json value) : Value(std::move(value)) {}

std::shared_ptr<JsonObject> JsonValue::AsObject() const {
  if (!IsObject()) return nullptr;
  return std::make_shared<JsonObject>(Value);
}
