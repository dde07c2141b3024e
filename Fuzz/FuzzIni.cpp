// Fuzz target: arbitrary bytes as an ini file. Every getter, a set, a flush and a reload must
// survive without a crash or a sanitizer report, and a flushed file must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetQuiet(true);
  const std::string path = Fuzz::WriteScratch("fuzz.ini", data, size);
  if (path.empty()) return 0;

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
  ::unlink((path + ".unreadable").c_str());  // the copy a damaged input leaves beside it
  return 0;
}
