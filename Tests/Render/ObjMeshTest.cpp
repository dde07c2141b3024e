// Meshes from OBJ files: material slots named by "usemtl", with or without a
// material library next to the file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/Misc/Log.h"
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

// A face that points past the file's positions, normals or texture coordinates is dropped,
// and the mesh is named once for all of them; a file of such faces alone gives no mesh.
TEST(ObjMesh, FacesWithBadIndicesAreDroppedWithOneWarning) {
  const fs::path dir = fs::temp_directory_path() / ("cvn-objbad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string points = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n";
  std::ofstream(dir / "mixed.obj") << points
                                   << "f 1/1/1 2/1/1 3/1/1\n"
                                      "f 1/999999 2/999999 3/999999\n"
                                      "f 1//7 2//1 3//1\n"
                                      "f 1 2 99\n";
  std::ofstream(dir / "allbad.obj") << points << "f 1/999999 2/999999 3/999999\n";
  const bool quiet = Log::IsQuiet();
  Log::SetQuiet(false);
  testing::internal::CaptureStderr();
  const std::unique_ptr<StaticMesh> mesh = RenderAssets::LoadObj((dir / "mixed.obj").string());
  const std::string said = testing::internal::GetCapturedStderr();
  const std::unique_ptr<StaticMesh> none = RenderAssets::LoadObj((dir / "allbad.obj").string());
  Log::SetQuiet(quiet);
  fs::remove_all(dir);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Indices.size(), 3u);
  EXPECT_NE(said.find("mixed.obj"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(none, nullptr);
}
