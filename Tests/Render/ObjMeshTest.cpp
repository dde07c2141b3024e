// Meshes from OBJ files: material slots named by "usemtl", with or without a
// material library next to the file.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Render/RenderAssets.h"
#include "Render/StaticMesh.h"

namespace fs = std::filesystem;

TEST(ObjMesh, UsemtlNamesTheSlotsWithOrWithoutAMaterialLibrary) {
  const fs::path dir = fs::temp_directory_path() / ("cvn-obj-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string body =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "usemtl Frame\nf 1 2 3\nf 1 3 4\n"
      "usemtl Photo0\nf 1 2 4\n";
  std::ofstream(dir / "plain.obj") << "o plain\n" << body;
  std::ofstream(dir / "withlib.obj") << "mtllib withlib.mtl\n" << body;
  std::ofstream(dir / "withlib.mtl") << "newmtl Frame\nnewmtl Photo0\n";
  for (const char* name : {"plain.obj", "withlib.obj"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<StaticMesh> mesh = RenderAssets::LoadObj((dir / name).string());
    ASSERT_NE(mesh, nullptr);
    const int32_t frame = mesh->GetMaterialIndex("Frame"), photo = mesh->GetMaterialIndex("Photo0");
    ASSERT_GE(frame, 0);
    ASSERT_GE(photo, 0);
    EXPECT_NE(frame, photo);
    EXPECT_EQ(mesh->GetMaterialIndex("Photo1"), -1);
    for (const StaticMeshSection& s : mesh->Sections) {
      EXPECT_EQ(s.NumTriangles, s.MaterialIndex == frame ? 2u : 1u);
    }
  }
  fs::remove_all(dir);
}
