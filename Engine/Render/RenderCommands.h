// Work the game thread hands to the renderer between frames: clearing render
// targets and drawing materials into them, in the order it was asked for, and
// the render resources of objects that are gone. The renderer runs the queue
// at the start of its next frame, before the scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Core/Math/Color.h"

class Material;
class MaterialInterface;
class Texture;
class TextureRenderTarget2D;

// A material's parameters as they stand now: the base material's defaults with every
// instance's overrides laid over them, parent first.
struct MaterialParameterSet {
  Material* Base = nullptr;
  std::map<std::string, float> Scalars;
  std::map<std::string, LinearColor> Vectors;
  std::map<std::string, Texture*> Textures;
};

struct RenderTargetCommand {
  enum class Kind { Clear, DrawMaterial };
  Kind What = Kind::Clear;
  TextureRenderTarget2D* Target = nullptr;
  LinearColor Color;              // Clear
  MaterialParameterSet Material;  // DrawMaterial
};

namespace RenderCommands {

// Null (or a broken chain) gives a set without a base.
MaterialParameterSet Flatten(MaterialInterface* material);

// Both do nothing while no renderer exists (headless: nobody would ever run them).
void ClearTarget(TextureRenderTarget2D* target, const LinearColor& color);
void DrawMaterial(TextureRenderTarget2D* target, MaterialInterface* material);

// The queued commands, oldest first; the queue is empty afterwards.
std::vector<RenderTargetCommand> TakeTargetCommands();
size_t NumQueuedTargetCommands();

// Called by a texture or mesh as it is destroyed: its queued commands go, textures it was
// in become unset, and the renderer frees what it made for it.
void ForgetResource(const void* resource);
std::vector<const void*> TakeForgottenResources();

}  // namespace RenderCommands
