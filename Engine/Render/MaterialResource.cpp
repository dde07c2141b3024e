// Material readiness from the renderer's shader state.
#include "Render/MaterialResource.h"

#include "Render/Material.h"
#include "Render/RHI.h"
#include "Render/ShaderLibrary.h"

// Follows the material to its base and asks whether that base's shader is compiled. A shader name
// the library does not hold is replaced by the fallback's name, which is then checked and
// requested instead.
bool IsMaterialResourceReady(MaterialInterface* material) {
  if (material == nullptr) return false;
  const Material* base = material->GetBaseMaterial();
  if (base == nullptr) return false;
  if (GRHILiveRenderers == 0) return true;
  const MaterialShader* shader = ShaderLibrary::Find(base->ShaderName);
  const std::string name = shader != nullptr ? shader->Name : ShaderLibrary::Fallback().Name;
  if (GRHIShadersCompiled && RHIIsShaderCompiled(name)) return true;
  RHIRequestShader(name);
  return false;
}
