// Fuzz target: arbitrary bytes as a material's JSON text.
#include <cstdint>
#include <string>

#include "Core/Misc/Log.h"
#include "Render/Material.h"
#include "Render/RenderAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetQuiet(true);
  const std::unique_ptr<Material> material =
      RenderAssets::ParseMaterial(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  (void)material;
  return 0;
}
