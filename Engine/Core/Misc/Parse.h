// Reading switches out of a command line: "-Name" flags and "-Key=Value" pairs, where a
// double-quoted value may hold blanks. Names compare without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Parse {
  // True when the line holds the switch "-name" itself ("-CVNTestX" and "-CVNTest=1" do not count).
  static bool Param(const std::string& line, const std::string& name);

  // The value of the first "-key" switch; key is written with its '=' ("CVNPhotos=").
  static bool Value(const std::string& line, const std::string& key, std::string& out);
  // Numbers read like wcstol / wcstod; false (out unchanged) when the value holds no number.
  static bool Value(const std::string& line, const std::string& key, int32_t& out);
  static bool Value(const std::string& line, const std::string& key, float& out);

  // Every "-NAME=VALUE" switch as (NAME, VALUE), in order.
  static std::vector<std::pair<std::string, std::string>> NameValueSwitches(const std::string& line);

  // The line split at blanks outside double quotes, the quotes removed.
  static std::vector<std::string> Tokenize(const std::string& line);
};
