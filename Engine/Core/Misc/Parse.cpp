// Command-line switch parsing over quote-aware tokens.
#include "Core/Misc/Parse.h"

#include "Core/Misc/NumberText.h"

namespace {
// Splits a command line into tokens and compares them with a dash-prefixed name or key. Tokenize
// is the shared first step of the switch lookups, and each lookup runs it again because no state
// is kept between calls. The numeric Value overloads go through the string overload and then
// NumberText, so they look at the same first match. Case folding covers ASCII letters only.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoreCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

std::string WithoutDash(const std::string& name) {
  return (!name.empty() && name.front() == '-') ? name.substr(1) : name;
}
}  // namespace

std::vector<std::string> Parse::Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  bool inToken = false;
  bool inQuotes = false;
  for (const char c : line) {
    if (c == '"') {
      // Quotes toggle anywhere in a token, so -Map="Old Town" gives the single token -Map=Old
      // Town.
      inQuotes = !inQuotes;
      // A quote alone starts a token, so an empty pair yields an empty token instead of vanishing.
      inToken = true;
      continue;
    }
    if (IsBlank(c) && !inQuotes) {
      if (inToken) tokens.push_back(current);
      current.clear();
      inToken = false;
      continue;
    }
    current += c;
    inToken = true;
  }
  // An unclosed quote runs to the end of the line, blanks included.
  if (inToken) tokens.push_back(current);
  return tokens;
}

bool Parse::Param(const std::string& line, const std::string& name) {
  const std::string wanted = "-" + WithoutDash(name);
  // An empty name or a lone dash leaves just "-", which is no switch.
  if (wanted.size() < 2) return false;
  for (const std::string& token : Tokenize(line))
    if (token.size() == wanted.size() && StartsWithIgnoreCase(token, wanted)) return true;
  return false;
}

bool Parse::Value(const std::string& line, const std::string& key, std::string& out) {
  std::string prefix = "-" + WithoutDash(key);
  if (prefix.size() < 2) return false;
  if (prefix.back() != '=') prefix += '=';
  for (const std::string& token : Tokenize(line)) {
    if (StartsWithIgnoreCase(token, prefix)) {
      // "-Key=" counts as found, with an empty value.
      out = token.substr(prefix.size());
      return true;
    }
  }
  return false;
}

bool Parse::Value(const std::string& line, const std::string& key, int32_t& out) {
  std::string text;
  if (!Value(line, key, text)) return false;
  bool parsed = false;
  const int32_t value = NumberText::ParseInt(text, &parsed);
  // Only the first matching switch is tried: after "-N=x -N=5" the result is false and out keeps
  // its value.
  if (parsed) out = value;
  return parsed;
}

bool Parse::Value(const std::string& line, const std::string& key, float& out) {
  std::string text;
  if (!Value(line, key, text)) return false;
  bool parsed = false;
  const float value = NumberText::ParseFloat(text, &parsed);
  if (parsed) out = value;
  return parsed;
}

std::vector<std::pair<std::string, std::string>> Parse::NameValueSwitches(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> switches;
  for (const std::string& token : Tokenize(line)) {
    if (token.size() < 2 || token.front() != '-') continue;
    const size_t equals = token.find('=');
    // An equals sign at index 1, as in "-=5", means the name is empty.
    if (equals == std::string::npos || equals == 1) continue;
    switches.emplace_back(token.substr(1, equals - 1), token.substr(equals + 1));
  }
  return switches;
}
