// Fuzz target: arbitrary bytes as an ini file. Every getter, a set, a flush and a reload must
// survive without a crash or a sanitizer report, and a flushed file must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"

namespace {
std::string ScratchPath(const char* name) {
  static const std::string dir = [] {
    std::string pattern = "/tmp/cvn-fuzz-ini-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir + "/" + name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetQuiet(true);
  const std::string path = ScratchPath("fuzz.ini");
  if (!FileHelper::SaveBytesToFile(data, size, path)) return 0;

  FConfigCacheIni config;
  const std::string names[] = {"CVN", "", "cvn", "Section", "FpsDefaulted", "HardwareId", "Key", "a", "[", "="};
  for (const std::string& section : names) {
    config.HasSection(section, path);
    for (const std::string& key : names) {
      bool b = false;
      int32_t i = 0;
      float f = 0.0f;
      std::string s;
      config.GetBool(section, key, b, path);
      config.GetInt(section, key, i, path);
      config.GetFloat(section, key, f, path);
      config.GetString(section, key, s, path);
    }
  }

  // Whatever was read must survive a write and a reread unchanged.
  config.SetString("CVN", "HardwareId", std::string(reinterpret_cast<const char*>(data), size), path);
  config.RemoveKey("CVN", "HardwareId", path);
  config.SetBool("CVN", "FpsDefaulted", size % 2 == 0, path);
  if (config.Flush(path)) {
    const std::string written = config.ToText(path);
    config.LoadFile(path);
    if (config.ToText(path) != written) std::abort();
  }
  return 0;
}
