// The renderer's asset kinds: loaders for materials (.json), meshes (.obj)
// and textures (.png, .jpg), and the built-in basic shapes.
#pragma once

#include <memory>
#include <string>

class Material;
class StaticMesh;

namespace RenderAssets {
// Registers the loaders once and (re)adds any missing built-in shape.
void Register();
// A material from its JSON text; unknown fields are ignored.
std::unique_ptr<Material> ParseMaterial(const std::string& json, const std::string& where);
std::unique_ptr<StaticMesh> LoadObj(const std::string& filePath);
// The built-in shapes, 100 cm across, centred on the origin (the plane lies at z 0).
std::unique_ptr<StaticMesh> MakeShape(const std::string& name);
}  // namespace RenderAssets
