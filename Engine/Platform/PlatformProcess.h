// Starting other programs: opening a web address in the desktop's browser.
#pragma once

#include <string>

class PlatformProcess {
 public:
  // Opens an http:// or https:// address with the desktop's opener, started
  // directly (no shell) with the address as its one argument. Any other
  // address is refused. True when the opener program was started.
  static bool LaunchURL(const std::string& url);

  // An http:// or https:// address with a host, of printable ASCII without
  // blanks, at most MaxUrlLength bytes.
  static bool IsWebAddress(const std::string& url);

  // The program LaunchURL starts (default "xdg-open").
  static void SetUrlOpener(const std::string& program);

  static constexpr size_t MaxUrlLength = 2048;
};
