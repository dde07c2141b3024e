// Turns JSON text into values. Text from the network is not trusted: a parse
// error, invalid UTF-8 or nesting deeper than MaxDepth gives false, never an
// exception. The top value is at depth 0.
#pragma once

#include <memory>

class JsonReader;
class JsonValue;

class JsonSerializer {
 public:
  // True and the document's top value, or false and out reset.
  static bool Deserialize(const JsonReader& reader, std::shared_ptr<JsonValue>& out);

  static constexpr int MaxDepth = 64;
};
