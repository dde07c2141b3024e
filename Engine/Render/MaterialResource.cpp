// Material readiness from the renderer's shader state.
#include "Render/MaterialResource.h"

#include "Render/MaterialInterface.h"
#include "Render/RHI.h"

bool IsMaterialResourceReady(MaterialInterface* material) {
  if (material == nullptr || material->GetBaseMaterial() == nullptr) return false;
  return GRHILiveRenderers == 0 || GRHIShadersCompiled;
}
