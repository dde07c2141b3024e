// Focus and processor facts.
#include "Platform/PlatformApplication.h"

#include <cstring>
#include <fstream>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
// Starts true, so a run in which nothing calls SetAppHasFocus counts as focused.
bool GHasFocus = true;
}

bool PlatformApplication::AppHasFocus() { return GHasFocus; }

void PlatformApplication::SetAppHasFocus(bool focus) { GHasFocus = focus; }

std::string PlatformApplication::GetCPUBrand() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned int regs[12] = {};
  unsigned int maxExt = __get_cpuid_max(0x80000000u, nullptr);
  // All three leaves up to 0x80000004 must exist: each returns 16 bytes of the text in four
  // registers, 48 in all.
  if (maxExt >= 0x80000004u) {
    for (unsigned int i = 0; i < 3; ++i) {
      __get_cpuid(0x80000002u + i, &regs[i * 4], &regs[i * 4 + 1], &regs[i * 4 + 2], &regs[i * 4 + 3]);
    }
    // The 49th byte stays zero and ends the string even when the processor fills all 48.
    char brand[49] = {};
    std::memcpy(brand, regs, 48);
    return std::string(brand);
  }
#endif
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(colon + 1);
    }
  }
  return {};
}

int PlatformApplication::NumberOfLogicalProcessors() {
  const unsigned int n = std::thread::hardware_concurrency();
  // The library may return 0 when the count is unknown; callers then get 1.
  return n == 0 ? 1 : static_cast<int>(n);
}
