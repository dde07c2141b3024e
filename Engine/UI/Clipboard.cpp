// The clipboard, through the platform's hooks or in memory.
#include "UI/Clipboard.h"

std::function<std::string()> Clipboard::ReadHook;
std::function<void(const std::string&)> Clipboard::WriteHook;

namespace {
std::string& LocalText() {
  static std::string text;
  return text;
}
}  // namespace

std::string Clipboard::Get() { return ReadHook ? ReadHook() : LocalText(); }

void Clipboard::Set(const std::string& text) {
  if (WriteHook) {
    WriteHook(text);
  } else {
    LocalText() = text;
  }
}
