// The text of a JSON document.
#include "Net/JsonReader.h"

#include <utility>

std::shared_ptr<JsonReader> JsonReader::FromString(std::string text) {
  return std::make_shared<JsonReader>(std::move(text));
}

JsonReader::JsonReader(std::string text) : Text(std::move(text)) {}
