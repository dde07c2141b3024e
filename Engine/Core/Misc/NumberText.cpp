// Number parsing with the "C" locale so that a player's locale never changes what a file means.
#include "Core/Misc/NumberText.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace {
// Converts between text and numbers the same way under any user locale. Reading hands one cached
// "C" locale to the strtol and strtod variants, while writing uses to_chars, which ignores
// locales. ParseFloat narrows what ParseDouble read.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}
}  // namespace

int32_t NumberText::ParseInt(std::string_view text, bool* parsedAny) {
  const std::string copy(text);  // strtol needs a terminated string
  char* end = nullptr;
  errno = 0;
  const long value = strtol_l(copy.c_str(), &end, 10, CLocale());
  // With no digits, end stays at the start, which tells "abc" from a real "0".
  if (parsedAny != nullptr) *parsedAny = end != copy.c_str();
  // Where long has 64 bits, 3000000000 arrives whole and becomes 2147483647 here.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

double NumberText::ParseDouble(std::string_view text, bool* parsedAny) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  if (parsedAny != nullptr) *parsedAny = end != copy.c_str();
  return value;
}

float NumberText::ParseFloat(std::string_view text, bool* parsedAny) {
  const double value = ParseDouble(text, parsedAny);
  if (std::isnan(value)) return static_cast<float>(value);
  // Casting a double beyond the float range is undefined behaviour, so 1e39 turns into infinity
  // here instead.
  if (value > static_cast<double>(FLT_MAX)) return HUGE_VALF;
  if (value < -static_cast<double>(FLT_MAX)) return -HUGE_VALF;
  return static_cast<float>(value);
}

std::string NumberText::FormatFloat(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}
