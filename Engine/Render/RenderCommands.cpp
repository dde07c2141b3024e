// The game thread's queue of render-target work and released resources.
#include "Render/RenderCommands.h"

#include <algorithm>

#include "Render/Material.h"
#include "Render/MaterialInstance.h"
#include "Render/RHI.h"

namespace {

// Holds render-target work and the addresses of released resources until the Take functions swap
// them out, leaving the queues empty. A draw is queued with its parameters already flattened, so
// later changes to the material do not alter it. Commands hold raw pointers, so ForgetResource has
// to be told of a released resource before the queue is next taken. Nothing is queued while no
// renderer is live.
std::vector<RenderTargetCommand> GTargetCommands;
std::vector<const void*> GForgotten;

void FlattenInto(MaterialInterface* material, MaterialParameterSet& out, int depth) {
  // A chain that loops or runs absurdly deep is broken.
  if (material == nullptr || depth > 64) return;
  if (auto* base = dynamic_cast<Material*>(material)) {
    out.Base = base;
    out.Scalars = base->ScalarParameters;
    out.Vectors = base->VectorParameters;
    out.Textures = base->TextureParameters;
    return;
  }
  auto* instance = dynamic_cast<MaterialInstance*>(material);
  if (instance == nullptr) return;
  // Parents are applied first, so the override nearest to the material wins: Opacity 1 at the
  // base, 0.5 in the parent and 0.2 in the child gives 0.2.
  FlattenInto(instance->Parent, out, depth + 1);
  // Without a base the chain is broken, and no overrides are written on the way back.
  if (out.Base == nullptr) return;
  for (const auto& [k, v] : instance->ScalarOverrides) out.Scalars[k] = v;
  for (const auto& [k, v] : instance->VectorOverrides) out.Vectors[k] = v;
  for (const auto& [k, v] : instance->TextureOverrides) out.Textures[k] = v;
}

}  // namespace

namespace RenderCommands {

MaterialParameterSet Flatten(MaterialInterface* material) {
  MaterialParameterSet set;
  FlattenInto(material, set, 0);
  if (set.Base == nullptr) set = MaterialParameterSet();
  return set;
}

void ClearTarget(TextureRenderTarget2D* target, const LinearColor& color) {
  if (target == nullptr || GRHILiveRenderers == 0) return;
  RenderTargetCommand c;
  c.What = RenderTargetCommand::Kind::Clear;
  c.Target = target;
  c.Color = color;
  GTargetCommands.push_back(std::move(c));
}

void DrawMaterial(TextureRenderTarget2D* target, MaterialInterface* material) {
  if (target == nullptr || GRHILiveRenderers == 0) return;
  RenderTargetCommand c;
  c.What = RenderTargetCommand::Kind::DrawMaterial;
  c.Target = target;
  c.Material = Flatten(material);
  if (c.Material.Base == nullptr) return;
  GTargetCommands.push_back(std::move(c));
}

std::vector<RenderTargetCommand> TakeTargetCommands() {
  std::vector<RenderTargetCommand> out;
  out.swap(GTargetCommands);
  return out;
}

size_t NumQueuedTargetCommands() { return GTargetCommands.size(); }

void ForgetResource(const void* resource) {
  if (resource == nullptr) return;
  // A command whose target or base material is gone is removed whole. One that only used the
  // resource as a texture stays, with that parameter set to null.
  std::erase_if(GTargetCommands,
                [&](const RenderTargetCommand& c) { return c.Target == resource || c.Material.Base == resource; });
  for (RenderTargetCommand& c : GTargetCommands) {
    for (auto& [name, tex] : c.Material.Textures) {
      if (tex == resource) tex = nullptr;
    }
  }
  if (GRHILiveRenderers > 0) GForgotten.push_back(resource);
}

std::vector<const void*> TakeForgottenResources() {
  std::vector<const void*> out;
  out.swap(GForgotten);
  return out;
}

}  // namespace RenderCommands
