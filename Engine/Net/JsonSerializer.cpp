// Turns JSON text into values with nlohmann-json, without exceptions.
#include "Net/JsonSerializer.h"

#include <nlohmann/json.hpp>

#include "Net/JsonReader.h"
#include "Net/JsonValue.h"

bool JsonSerializer::Deserialize(const JsonReader& reader, std::shared_ptr<JsonValue>& out) {
  out.reset();
  // Refuses documents nested deeper than MaxDepth before any value is built.
  bool tooDeep = false;
  const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                  nlohmann::json&) {
    if (depth >= MaxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json value = nlohmann::json::parse(reader.GetText(), limitDepth, /*allow_exceptions=*/false);
  if (tooDeep || value.is_discarded()) return false;
  out = std::make_shared<JsonValue>(std::move(value));
  return true;
}
