// Reading JSON documents from untrusted text: what parses, what is refused,
// and typed field access that never throws.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Net/JsonObject.h"
#include "Net/JsonReader.h"
#include "Net/JsonSerializer.h"
#include "Net/JsonValue.h"

namespace {

// Parse feeds a text through JsonReader and JsonSerializer and returns the root value, or null
// when Deserialize reports failure. The tests build on that: first which texts give null, then
// which roots convert to an object, then how fields of an object read. A null from Parse means
// refused text, whereas the JSON literal null is a valid document and gives a non-null value.
std::shared_ptr<JsonValue> Parse(const std::string& text) {
  std::shared_ptr<JsonValue> value;
  return JsonSerializer::Deserialize(*JsonReader::FromString(text), value) ? value : nullptr;
}

TEST(JsonTest, RefusesTextThatIsNotJson) {
  // The brackets are balanced, so depth alone decides: MaxDepth + 1 levels are refused here, and
  // exactly MaxDepth levels parse below.
  const std::string deep =
      std::string(JsonSerializer::MaxDepth + 1, '[') + std::string(JsonSerializer::MaxDepth + 1, ']');
  // The cases are empty text, bare words, a missing value, text after the root, a byte that is not
  // valid UTF-8, and too deep nesting.
  for (const std::string& text : {std::string(""), std::string("not json"), std::string("{\"build\": }"),
                                  std::string("{\"a\": 1} trailing"), std::string("{\"a\": \"\xff\"}"), deep}) {
    EXPECT_EQ(Parse(text), nullptr) << text.substr(0, 20);
  }
  const std::string nested = std::string(JsonSerializer::MaxDepth, '[') + std::string(JsonSerializer::MaxDepth, ']');
  EXPECT_NE(Parse(nested), nullptr);
}

TEST(JsonTest, OnlyObjectsGiveAnObject) {
  for (const char* text : {"[1, 2]", "42", "\"build\"", "null"}) {
    const auto value = Parse(text);
    ASSERT_NE(value, nullptr) << text;
    EXPECT_EQ(value->AsObject(), nullptr) << text;
  }
  const auto value = Parse(R"({"build": 1})");
  ASSERT_NE(value, nullptr);
  EXPECT_NE(value->AsObject(), nullptr);
}

TEST(JsonTest, FieldsOfTheWrongTypeReadAsMissing) {
  const auto object =
      Parse(R"({"build": 202611262130, "text": "202611262130", "url": 5, "page": "https://a.example/"})")->AsObject();
  ASSERT_NE(object, nullptr);
  EXPECT_DOUBLE_EQ(object->GetNumberField("build"), 202611262130.0);
  // Digits inside a string are not converted. A wrong type reads as 0.0 just like an absent field,
  // so a caller cannot tell either from a stored zero.
  EXPECT_DOUBLE_EQ(object->GetNumberField("text"), 0.0);
  EXPECT_DOUBLE_EQ(object->GetNumberField("absent"), 0.0);
  // A failed TryGetStringField must leave the caller's string alone, so a default placed there
  // beforehand survives.
  std::string out = "unchanged";
  EXPECT_FALSE(object->TryGetStringField("url", out));
  EXPECT_FALSE(object->TryGetStringField("absent", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(object->TryGetStringField("page", out));
  EXPECT_EQ(out, "https://a.example/");
}

}  // namespace
