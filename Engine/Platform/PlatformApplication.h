// What the program asks of the operating system outside the window: input
// focus, processor facts and the clock of the frame loop.
#pragma once

#include <string>

struct PlatformApplication {
  // Whether the game window has the input focus (always true headless).
  static bool AppHasFocus();
  static void SetAppHasFocus(bool focus);

  // The processor's brand string as it reports it (not trimmed).
  static std::string GetCPUBrand();
  static int NumberOfLogicalProcessors();
};
