// Render targets for game code, queued for the renderer.
#include "Render/KismetRenderingLibrary.h"

#include "Render/RenderCommands.h"

namespace KismetRenderingLibrary {

TextureRenderTarget2D* CreateRenderTarget2D(Object* worldContext, int32_t width, int32_t height,
                                            TextureRenderTargetFormat format, const LinearColor& clearColor,
                                            bool bAutoGenerateMipMaps, bool /*bSupportUAVs*/) {
  auto* target = NewObject<TextureRenderTarget2D>(worldContext, nullptr, "");
  if (target == nullptr) return nullptr;
  target->ClearColor = clearColor;
  target->bAutoGenerateMips = bAutoGenerateMipMaps;
  target->InitCustomFormat(width, height, format);
  target->UpdateResourceImmediate(true);
  return target;
}

void ClearRenderTarget2D(Object* /*worldContext*/, TextureRenderTarget2D* target, const LinearColor& clearColor) {
  RenderCommands::ClearTarget(target, clearColor);
}

void DrawMaterialToRenderTarget(Object* /*worldContext*/, TextureRenderTarget2D* target, MaterialInterface* material) {
  RenderCommands::DrawMaterial(target, material);
}

}  // namespace KismetRenderingLibrary
