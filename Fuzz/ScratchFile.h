// A scratch folder of the fuzz run for the readers that take a file name.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Core/IO/FileHelper.h"

namespace Fuzz {

inline std::string ScratchPath(const char* name) {
  static const std::string dir = [] {
    FileHelper::SetSyncOnSave(false);  // scratch files need no durability
    std::string pattern = "/tmp/cvn-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir + "/" + name;
}

// The input as the file name in the scratch folder; empty when it could not be written.
inline std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
  const std::string path = ScratchPath(name);
  return FileHelper::SaveBytesToFile(data, size, path) ? path : std::string();
}

}  // namespace Fuzz
