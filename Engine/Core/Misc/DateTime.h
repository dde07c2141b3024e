// A calendar date and time of day in local time, with strftime-like formatting that always
// uses English month and day names.
#pragma once

#include <string>

struct DateTime {
  int Year = 1970;
  int Month = 1;  // 1 to 12
  int Day = 1;    // 1 to 31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;

  static DateTime Now();

  // %Y %y %m %d %e %H %I %M %S %p %b %B %a %A %%; anything else is copied as it stands.
  std::string ToString(const char* format) const;
};
