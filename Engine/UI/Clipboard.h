// The system clipboard as the toolkit sees it: the platform fills the hooks;
// without them the clipboard lives inside the program.
#pragma once

#include <functional>
#include <string>

class Clipboard {
 public:
  static std::string Get();
  static void Set(const std::string& text);
  static std::function<std::string()> ReadHook;
  static std::function<void(const std::string&)> WriteHook;
};
