// Monotonic clock and sleep on top of std::chrono.
#include "Core/Misc/PlatformTime.h"

#include <chrono>
#include <thread>

// Reads the steady clock as fractional seconds and puts the calling thread to sleep for at most
// one day per call.
double PlatformTime::Seconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

void PlatformTime::Sleep(double seconds) {
  // Written as a negated test because NaN compares false.
  if (!(seconds > 0.0)) return;
  constexpr double longest = 24.0 * 3600.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds < longest ? seconds : longest));
}
