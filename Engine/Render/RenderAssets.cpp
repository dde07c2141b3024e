// Loading of the renderer's assets and generation of the basic shapes.
#include "Render/RenderAssets.h"

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>
#include <tiny_obj_loader.h>

#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "Core/Object/AssetRegistry.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"

namespace {

// Turns asset files and shape names into materials, meshes and textures for the asset registry.
// Register installs the loaders, then adds the basic shapes and a cloud material where they are
// not already loaded. The material loader passes its text to ParseMaterial, which asks the
// registry for each texture by path, so loading a material can load textures too. Meshes come from
// LoadObj or, for the shapes, from helpers that append to a StaticMesh through MeshBuilder. A
// failed load gives a null pointer.
constexpr double kPi = 3.14159265358979323846;

// Appends to a mesh it refers to but does not own, so the mesh must outlive the builder. Positions
// and normals run in step and UVs holds two floats per vertex: vertex 3 has its UV at entries 6
// and 7.
struct MeshBuilder {
  StaticMesh& M;
  uint32_t Add(const Vector& p, const Vector& n, float u, float v) {
    M.Positions.push_back(p);
    M.Normals.push_back(n);
    M.UVs.push_back(u);
    M.UVs.push_back(v);
    return static_cast<uint32_t>(M.Positions.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { M.Indices.insert(M.Indices.end(), {a, b, c}); }
  // Spans a parallelogram from corner o along du and dv, as two triangles that share the diagonal
  // from a to c. The texture's v is 1 at o and falls to 0 along dv.
  void Quad(const Vector& o, const Vector& du, const Vector& dv, const Vector& n) {
    const uint32_t a = Add(o, n, 0, 1), b = Add(o + du, n, 1, 1), c = Add(o + du + dv, n, 1, 0),
                   d = Add(o + dv, n, 0, 0);
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

// Uses 24 vertices, four for each face, because a corner shared between faces could hold only one
// normal. Of the built-in shapes, only the cube adds an entry to SimpleBoxes.
void MakeCube(MeshBuilder& b) {
  const double h = 50;
  b.Quad({-h, -h, h}, {100, 0, 0}, {0, 100, 0}, {0, 0, 1});
  b.Quad({-h, -h, -h}, {0, 100, 0}, {100, 0, 0}, {0, 0, -1});
  b.Quad({h, -h, -h}, {0, 100, 0}, {0, 0, 100}, {1, 0, 0});
  b.Quad({-h, -h, -h}, {0, 0, 100}, {0, 100, 0}, {-1, 0, 0});
  b.Quad({-h, h, -h}, {100, 0, 0}, {0, 0, 100}, {0, 1, 0});
  b.Quad({-h, -h, -h}, {0, 0, 100}, {100, 0, 0}, {0, -1, 0});
  b.M.SimpleBoxes.push_back({Vector(0, 0, 0), Vector(h, h, h)});
}

void MakeSphere(MeshBuilder& b) {
  const int rings = 12, segments = 20;
  for (int r = 0; r <= rings; ++r) {
    const double theta = kPi * r / rings;
    // The loop runs to segments inclusive, so the last column repeats the first one's positions
    // with u at 1. Without that seam the last strip would run its texture backwards from 0.95 to
    // 0. The grid is 13 rows of 21 vertices, 273 in all.
    for (int s = 0; s <= segments; ++s) {
      const double phi = 2 * kPi * s / segments;
      const Vector n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
      b.Add(n * 50.0, n, static_cast<float>(s) / segments, static_cast<float>(r) / rings);
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Each row holds segments + 1 vertices, so c lies directly below a: at r 1, s 0, a is 21 and
      // c is 42.
      const auto a = static_cast<uint32_t>(r * (segments + 1) + s);
      const auto c = static_cast<uint32_t>(a + segments + 1);
      b.Tri(a, c, a + 1);
      b.Tri(a + 1, c, c + 1);
    }
  }
}

// A cylinder (topRadius = bottomRadius) or a cone (topRadius 0), height 100.
void MakeRound(MeshBuilder& b, double bottomRadius, double topRadius) {
  const int segments = 24;
  // The rise of the side's normal for each unit outward. The cone gives (50 - 0) / 100 = 0.5, so
  // its normals tilt upward; the cylinder gives 0 and its normals stay level.
  const double slope = (bottomRadius - topRadius) / 100.0;
  for (int s = 0; s < segments; ++s) {
    const double a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    const Vector d0(std::cos(a0), std::sin(a0), 0), d1(std::cos(a1), std::sin(a1), 0);
    const Vector n0 = (d0 + Vector(0, 0, slope)).GetSafeNormal(), n1 = (d1 + Vector(0, 0, slope)).GetSafeNormal();
    // The side's vertices are made anew for every segment, with u from 0 to 1, so the texture
    // repeats 24 times around the shape.
    const uint32_t p0 = b.Add(d0 * bottomRadius + Vector(0, 0, -50), n0, 0, 1);
    const uint32_t p1 = b.Add(d1 * bottomRadius + Vector(0, 0, -50), n1, 1, 1);
    const uint32_t p2 = b.Add(d1 * topRadius + Vector(0, 0, 50), n1, 1, 0);
    const uint32_t p3 = b.Add(d0 * topRadius + Vector(0, 0, 50), n0, 0, 0);
    b.Tri(p0, p1, p2);
    // With a top radius of 0, p2 and p3 are the same point and this triangle would have no area.
    if (topRadius > 0) b.Tri(p0, p2, p3);
    const uint32_t c0 = b.Add({0, 0, -50}, {0, 0, -1}, 0.5f, 0.5f);
    // The order in which the two Add calls run is unspecified, so vertex numbers may differ
    // between compilers. Each call returns the index of its own vertex, so the triangle is the
    // same either way.
    b.Tri(c0, b.Add(d1 * bottomRadius + Vector(0, 0, -50), {0, 0, -1}, 0, 0),
          b.Add(d0 * bottomRadius + Vector(0, 0, -50), {0, 0, -1}, 0, 0));
    if (topRadius > 0) {
      const uint32_t c1 = b.Add({0, 0, 50}, {0, 0, 1}, 0.5f, 0.5f);
      b.Tri(c1, b.Add(d0 * topRadius + Vector(0, 0, 50), {0, 0, 1}, 0, 0),
            b.Add(d1 * topRadius + Vector(0, 0, 50), {0, 0, 1}, 0, 0));
    }
  }
}

// Gives white unless j is an array of at least three entries. An entry that is not a number keeps
// its 1 and entries past the fourth are ignored: [0.5, "x", 0] becomes (0.5, 1, 0, 1).
LinearColor ReadColor(const nlohmann::json& j) {
  LinearColor c(1, 1, 1, 1);
  if (!j.is_array() || j.size() < 3) return c;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size() && i < 4; ++i) {
    if (j[i].is_number()) v[i] = j[i].get<float>();
  }
  return LinearColor(v[0], v[1], v[2], v[3]);
}

void RegisterLoaders() {
  AssetRegistry& reg = AssetRegistry::Get();
  reg.RegisterLoader(Material::StaticClass(), {".json"}, [](const std::string&, const std::string& file) {
    std::string text;
    if (!FileHelper::LoadFileToString(text, file)) return std::unique_ptr<Object>();
    return std::unique_ptr<Object>(RenderAssets::ParseMaterial(text, file));
  });
  reg.RegisterLoader(StaticMesh::StaticClass(), {".obj"}, [](const std::string&, const std::string& file) {
    return std::unique_ptr<Object>(RenderAssets::LoadObj(file));
  });
  reg.RegisterLoader(Texture2D::StaticClass(), {".png", ".jpg", ".jpeg"},
                     [](const std::string&, const std::string& file) {
                       auto tex = std::make_unique<Texture2D>();
                       if (!tex->LoadFromFile(file)) {
                         Log::Error("texture '%s' could not be decoded", file.c_str());
                         return std::unique_ptr<Object>();
                       }
                       return std::unique_ptr<Object>(std::move(tex));
                     });
}

}  // namespace

namespace RenderAssets {

void Register() {
  // The static's initialiser runs on the first call only; the comma expression gives the void call
  // a value to store. The shapes below are checked on every call.
  static const bool Loaders = (RegisterLoaders(), true);
  (void)Loaders;
  for (const char* name : {"Plane", "Cube", "Sphere", "Cylinder", "Cone"}) {
    const std::string path = std::string("/Engine/BasicShapes/") + name;
    // A shape that is still loaded is left in place, so Register can be called again without
    // replacing it.
    if (AssetRegistry::Get().FindLoaded(path) == nullptr) AssetRegistry::Get().Add(path, MakeShape(name));
  }
  // The sky's cloud layer when a level gives it no material of its own.
  const std::string cloud = "/Engine/EngineMaterials/DefaultCloud";
  if (AssetRegistry::Get().FindLoaded(cloud) == nullptr) {
    auto m = std::make_unique<Material>();
    m->ShaderName = "cloud";
    m->Blend = BlendMode::Translucent;
    m->ScalarParameters["Opacity"] = 0.85f;
    AssetRegistry::Get().Add(cloud, std::move(m));
  }
}

std::unique_ptr<Material> ParseMaterial(const std::string& json, const std::string& where) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so takes the same error path as valid JSON of another kind.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) {
    Log::Error("material '%s' is not a JSON object", where.c_str());
    return nullptr;
  }
  // From here a field that is absent or of the wrong type leaves the Material's own default. An
  // unknown blend name does the same.
  auto m = std::make_unique<Material>();
  if (j.contains("shader") && j["shader"].is_string()) m->ShaderName = j["shader"].get<std::string>();
  if (j.contains("blend") && j["blend"].is_string()) {
    const std::string blend = j["blend"].get<std::string>();
    if (blend == "translucent") m->Blend = BlendMode::Translucent;
    if (blend == "additive") m->Blend = BlendMode::Additive;
    if (blend == "masked") m->Blend = BlendMode::Masked;
  }
  if (j.contains("twoSided") && j["twoSided"].is_boolean()) m->bTwoSided = j["twoSided"].get<bool>();
  if (j.contains("scalars") && j["scalars"].is_object()) {
    for (auto it = j["scalars"].begin(); it != j["scalars"].end(); ++it) {
      if (it.value().is_number()) m->ScalarParameters[it.key()] = it.value().get<float>();
    }
  }
  if (j.contains("vectors") && j["vectors"].is_object()) {
    // Unlike a scalar that is not a number, which is skipped, a malformed vector is still stored,
    // as the white that ReadColor falls back to.
    for (auto it = j["vectors"].begin(); it != j["vectors"].end(); ++it)
      m->VectorParameters[it.key()] = ReadColor(it.value());
  }
  if (j.contains("textures") && j["textures"].is_object()) {
    for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it) {
      if (!it.value().is_string()) continue;
      // A missing texture leaves the parameter unset; the shader's default applies.
      if (auto* tex = AssetRegistry::Get().Load<Texture2D>(it.value().get<std::string>()))
        m->TextureParameters[it.key()] = tex;
    }
  }
  return m;
}

// Reads the text, supplies material names if the file has no library, parses it, groups the valid
// triangles by material, then writes one section and one slot for each group. Returns null, with
// an error logged, when the file cannot be read or parsed or leaves no triangles.
std::unique_ptr<StaticMesh> LoadObj(const std::string& filePath) {
  tinyobj::ObjReader reader;
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.mtl_search_path = "";
  std::string text;
  if (!FileHelper::LoadFileToString(text, filePath)) {
    Log::Error("mesh '%s' could not be read", filePath.c_str());
    return nullptr;
  }
  // Slots are named by "usemtl"; a file without a material library still names them, so
  // each name it uses stands for an empty material of that name.
  std::string library;
  if (text.find("mtllib") == std::string::npos) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("usemtl", 0) != 0) continue;
      std::string name = line.substr(6);
      // For a line with no name both searches return npos: the first erase empties the string and
      // the second, at npos + 1 = 0, has nothing to remove. The trailing set includes \r for files
      // with Windows line ends.
      name.erase(0, name.find_first_not_of(" \t"));
      name.erase(name.find_last_not_of(" \t\r") + 1);
      // The newline in the search ends the name; without it, Wood would count as present once
      // Wood2 had been added.
      if (!name.empty() && library.find("newmtl " + name + "\n") == std::string::npos)
        library += "newmtl " + name + "\n";
    }
  }
  // The reader takes a library only where the file asks for one.
  const bool parsed = library.empty() ? reader.ParseFromFile(filePath, config)
                                      : reader.ParseFromString("mtllib slots.mtl\n" + text, library, config);
  if (!parsed) {
    Log::Error("mesh '%s' could not be read: %s", filePath.c_str(), reader.Error().c_str());
    return nullptr;
  }
  const auto& attrib = reader.GetAttrib();
  const auto& materials = reader.GetMaterials();
  auto mesh = std::make_unique<StaticMesh>();
  // Triangles grouped by material slot; "usemtl" names are the slot names.
  std::map<int, std::vector<tinyobj::index_t>> bySlot;
  // A face that points at a position, normal or texture coordinate the file does not hold is
  // dropped; the mesh is named once however many there are.
  auto inRange = [](int index, size_t count, size_t stride, bool optional) {
    // count is the length of the flat array, so 9 floats at stride 3 allow indices 0 to 2. A
    // negative optional index means the corner has no such attribute.
    return (optional && index < 0) || (index >= 0 && static_cast<size_t>(index) < count / stride);
  };
  size_t dropped = 0;
  for (const auto& shape : reader.GetShapes()) {
    const auto& ids = shape.mesh.material_ids;
    size_t first = 0;
    for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f) {
      const size_t corners = shape.mesh.num_face_vertices[f];
      const size_t begin = first;
      // Moves past this face before it is checked, so a dropped face does not shift the corners of
      // those after it.
      first += corners;
      // The size test must come first, as it guards the three index reads in the loop below.
      bool ok = corners == 3 && first <= shape.mesh.indices.size();
      for (size_t k = 0; ok && k < 3; ++k) {
        const tinyobj::index_t& idx = shape.mesh.indices[begin + k];
        ok = inRange(idx.vertex_index, attrib.vertices.size(), 3, false) &&
             inRange(idx.normal_index, attrib.normals.size(), 3, true) &&
             inRange(idx.texcoord_index, attrib.texcoords.size(), 2, true);
      }
      if (!ok) {
        ++dropped;
        continue;
      }
      // Faces without a material share the key -1, which ends up as the slot named None.
      const int mat = f < ids.size() ? ids[f] : -1;
      for (size_t k = 0; k < 3; ++k) bySlot[mat].push_back(shape.mesh.indices[begin + k]);
    }
  }
  if (dropped > 0) Log::Warning("mesh '%s': dropped %zu face(s) with bad indices", filePath.c_str(), dropped);
  // The map is walked in ascending key order, so faces without a material come first. Slots are
  // numbered by the groups in use, not by the file's materials: if only materials 0 and 2 have
  // faces, they become slots 0 and 1.
  for (auto& [mat, corners] : bySlot) {
    StaticMeshSection section;
    // Must be read before this group's corners are appended, since it marks where they start.
    section.FirstIndex = static_cast<uint32_t>(mesh->Indices.size());
    section.NumTriangles = static_cast<uint32_t>(corners.size() / 3);
    section.MaterialIndex = static_cast<int32_t>(mesh->StaticMaterials.size());
    StaticMaterialSlot slot;
    slot.SlotName =
        mat >= 0 && mat < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(mat)].name : "None";
    mesh->StaticMaterials.push_back(slot);
    for (size_t c = 0; c < corners.size(); ++c) {
      const tinyobj::index_t& idx = corners[c];
      const auto vi = static_cast<size_t>(idx.vertex_index);
      // Every corner gets a vertex of its own, even where faces meet, so a flat normal written
      // below cannot change a neighbouring face.
      mesh->Positions.emplace_back(attrib.vertices[3 * vi], attrib.vertices[3 * vi + 1], attrib.vertices[3 * vi + 2]);
      if (idx.normal_index >= 0) {
        const auto ni = static_cast<size_t>(idx.normal_index);
        mesh->Normals.emplace_back(attrib.normals[3 * ni], attrib.normals[3 * ni + 1], attrib.normals[3 * ni + 2]);
      } else {
        // A zero normal marks the corner as having none, and keeps Normals in step with Positions
        // until the pass below.
        mesh->Normals.emplace_back(0, 0, 0);
      }
      float u = 0, v = 0;
      if (idx.texcoord_index >= 0) {
        const auto ti = static_cast<size_t>(idx.texcoord_index);
        u = attrib.texcoords[2 * ti];
        // OBJ files count v upward from the bottom of the image; here it runs the other way, so
        // 0.25 becomes 0.75.
        v = 1.0f - attrib.texcoords[2 * ti + 1];
      }
      mesh->UVs.push_back(u);
      mesh->UVs.push_back(v);
      mesh->Indices.push_back(static_cast<uint32_t>(mesh->Positions.size() - 1));
    }
    // Faces without normals get their flat normal.
    for (size_t t = section.FirstIndex; t + 2 < mesh->Indices.size(); t += 3) {
      // The first corner decides for the whole face: if its normal is zero, all three are
      // overwritten.
      Vector& n0 = mesh->Normals[mesh->Indices[t]];
      if (n0.SizeSquared() > 0) continue;
      const Vector& a = mesh->Positions[mesh->Indices[t]];
      const Vector n =
          Vector::Cross(mesh->Positions[mesh->Indices[t + 1]] - a, mesh->Positions[mesh->Indices[t + 2]] - a)
              .GetSafeNormal();
      for (size_t k = 0; k < 3; ++k) mesh->Normals[mesh->Indices[t + k]] = n;
    }
    mesh->Sections.push_back(section);
  }
  // Reached with no indices when the file has no faces or when every face was dropped.
  if (mesh->Indices.empty()) {
    Log::Error("mesh '%s' has no triangles", filePath.c_str());
    return nullptr;
  }
  mesh->ComputeBounds();
  return mesh;
}

// Any name other than the first four tested here builds the cone. The shape is one section over
// all its triangles, with a single slot that has no material set.
std::unique_ptr<StaticMesh> MakeShape(const std::string& name) {
  auto mesh = std::make_unique<StaticMesh>();
  MeshBuilder b{*mesh};
  if (name == "Plane") {
    b.Quad({-50, -50, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 1});
  } else if (name == "Cube") {
    MakeCube(b);
  } else if (name == "Sphere") {
    MakeSphere(b);
  } else if (name == "Cylinder") {
    MakeRound(b, 50, 50);
  } else {
    MakeRound(b, 50, 0);
  }
  StaticMeshSection section;
  section.NumTriangles = static_cast<uint32_t>(mesh->Indices.size() / 3);
  mesh->Sections.push_back(section);
  mesh->StaticMaterials.push_back({"Material", nullptr});
  mesh->ComputeBounds();
  return mesh;
}

}  // namespace RenderAssets
