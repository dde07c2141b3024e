// Locale-independent number reading and writing shared by the ini cache, console variables
// and the command line. Reading follows the C library: leading blanks skipped, the longest
// number prefix taken, nothing readable gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct NumberText {
  // Like wcstol in base 10, clamped to the int32 range. parsedAny tells whether a digit was read.
  static int32_t ParseInt(std::string_view text, bool* parsedAny = nullptr);
  // Like wcstod, rounded to single precision (values past the float range become infinite).
  static float ParseFloat(std::string_view text, bool* parsedAny = nullptr);
  static double ParseDouble(std::string_view text, bool* parsedAny = nullptr);

  // Shortest text that reads back to the same float ("0.6", "60", "1e+30").
  static std::string FormatFloat(float value);
};
