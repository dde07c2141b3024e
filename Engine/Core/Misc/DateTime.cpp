// Local time and locale-independent formatting of dates.
#include "Core/Misc/DateTime.h"

#include <cstdio>
#include <ctime>

namespace {
// Reads the local clock into plain calendar fields and formats them through a strftime-like
// pattern. Now fills the fields, and ToString walks the pattern, replacing each known % code with
// text made by the small helpers. Month and day names come from fixed English tables, so the
// output does not depend on the locale. The weekday is not stored but worked out from the date
// when formatting.
const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string TwoDigits(int value, char pad = '0') {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%02d", value);
  // Only a leading zero is replaced: 5 becomes " 5" with a blank pad, and 15 is unchanged.
  if (pad != '0' && buffer[0] == '0') buffer[0] = pad;
  return buffer;
}

// Sakamoto's method: 0 is Sunday.
int DayOfWeek(int year, int month, int day) {
  static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day comes at the end of the
  // counted year.
  if (month < 3) year -= 1;
  // For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
  const int result = (year + year / 4 - year / 100 + year / 400 + offsets[(month - 1) % 12] + day) % 7;
  // The remainder can be negative for years below zero, and the result is used as a table index.
  return result < 0 ? result + 7 : result;
}

std::string MonthName(int month, bool abbreviated) {
  const std::string name = (month >= 1 && month <= 12) ? MonthNames[month - 1] : "???";
  return abbreviated ? name.substr(0, 3) : name;
}
}  // namespace

DateTime DateTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Writes into the caller's own tm, unlike localtime, whose shared buffer another thread could
  // overwrite.
  localtime_r(&now, &local);
  DateTime result;
  // tm counts years from 1900 and months from 0.
  result.Year = local.tm_year + 1900;
  result.Month = local.tm_mon + 1;
  result.Day = local.tm_mday;
  result.Hour = local.tm_hour;
  result.Minute = local.tm_min;
  result.Second = local.tm_sec;
  return result;
}

std::string DateTime::ToString(const char* format) const {
  std::string out;
  if (format == nullptr) return out;
  for (const char* p = format; *p != '\0'; ++p) {
    // A lone % at the end is kept as text; without this test the step to the code would land on
    // the terminator and the loop would run past it.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    const char code = *++p;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = Hour % 12 == 0 ? 12 : Hour % 12;
    // The month guard keeps the table lookup in DayOfWeek within bounds; a month outside 1 to 12
    // falls back to index 0.
    const int weekday = (Month >= 1 && Month <= 12) ? DayOfWeek(Year, Month, Day) : 0;
    switch (code) {
      case 'Y':
        out += std::to_string(Year);
        break;
      case 'y':
        // The second modulo keeps negative years in 0 to 99: -5 gives 95.
        out += TwoDigits(((Year % 100) + 100) % 100);
        break;
      case 'm':
        out += TwoDigits(Month);
        break;
      case 'd':
        out += TwoDigits(Day);
        break;
      case 'e':
        out += TwoDigits(Day, ' ');
        break;
      case 'H':
        out += TwoDigits(Hour);
        break;
      case 'I':
        out += TwoDigits(hour12);
        break;
      case 'M':
        out += TwoDigits(Minute);
        break;
      case 'S':
        out += TwoDigits(Second);
        break;
      case 'p':
        out += Hour < 12 ? "AM" : "PM";
        break;
      case 'b':
        out += MonthName(Month, true);
        break;
      case 'B':
        out += MonthName(Month, false);
        break;
      case 'a':
        out += std::string(DayNames[weekday]).substr(0, 3);
        break;
      case 'A':
        out += DayNames[weekday];
        break;
      case '%':
        out += '%';
        break;
      default:
        // Unknown codes are copied through with their %, so they stay visible in the output.
        out += '%';
        out += code;
        break;
    }
  }
  return out;
}
