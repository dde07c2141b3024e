// The GL driver keeps a few allocations of its own for the life of the
// process (from libraries it loads and unloads), which the leak checker
// cannot tell from ours. A test that opens a GL context holds one of these
// while it renders; every other test still reports leaks.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct DriverLeaksIgnored {
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
  DriverLeaksIgnored(const DriverLeaksIgnored&) = delete;
  DriverLeaksIgnored& operator=(const DriverLeaksIgnored&) = delete;
};
#else
struct DriverLeaksIgnored {
  DriverLeaksIgnored() {}   // NOLINT(modernize-use-equals-default): a guard, so never "unused"
  ~DriverLeaksIgnored() {}  // NOLINT(modernize-use-equals-default)
};
#endif
