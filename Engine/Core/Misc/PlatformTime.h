// Wall-independent time for frame timing: a monotonic clock in seconds and a sleep.
#pragma once

struct PlatformTime {
  // Seconds on a monotonic clock; only differences mean anything.
  static double Seconds();
  // Sleeps the calling thread; zero, negative or not-a-number returns at once.
  static void Sleep(double seconds);
};
