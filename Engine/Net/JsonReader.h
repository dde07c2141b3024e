// The text of a JSON document, ready to be deserialized.
#pragma once

#include <memory>
#include <string>

class JsonReader {
 public:
  static std::shared_ptr<JsonReader> FromString(std::string text);
  explicit JsonReader(std::string text);

  const std::string& GetText() const { return Text; }

 private:
  std::string Text;
};
