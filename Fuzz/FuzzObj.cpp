// Fuzz target: arbitrary bytes as an OBJ mesh. A mesh that loads has only triangles whose
// corners exist, with a normal and two texture coordinates each.
#include <cstdint>
#include <cstdlib>

#include "Core/Misc/Log.h"
#include "Render/RenderAssets.h"
#include "Render/StaticMesh.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetQuiet(true);
  const std::string path = Fuzz::WriteScratch("fuzz.obj", data, size);
  if (path.empty()) return 0;
  const std::unique_ptr<StaticMesh> mesh = RenderAssets::LoadObj(path);
  if (mesh == nullptr) return 0;
  if (mesh->Indices.size() % 3 != 0 || mesh->Normals.size() != mesh->Positions.size() ||
      mesh->UVs.size() != 2 * mesh->Positions.size())
    std::abort();
  for (const uint32_t i : mesh->Indices)
    if (i >= mesh->Positions.size()) std::abort();
  for (const StaticMeshSection& s : mesh->Sections)
    if (static_cast<size_t>(s.FirstIndex) + 3 * static_cast<size_t>(s.NumTriangles) > mesh->Indices.size())
      std::abort();
  return 0;
}
