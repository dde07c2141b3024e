// Render targets for game code, queued for the renderer.
#include "Render/KismetRenderingLibrary.h"

#include <memory>

#include "Render/RenderCommands.h"
#include "Render/Texture2D.h"

namespace KismetRenderingLibrary {

// The colour, mip flag and format are all in place before UpdateResourceImmediate runs, so it
// works from the final settings. Returns null when the object cannot be made.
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

// Only queues the clear, so a material drawn afterwards comes later in the same queue.
void ClearRenderTarget2D(Object* /*worldContext*/, TextureRenderTarget2D* target, const LinearColor& clearColor) {
  RenderCommands::ClearTarget(target, clearColor);
}

void DrawMaterialToRenderTarget(Object* /*worldContext*/, TextureRenderTarget2D* target, MaterialInterface* material) {
  RenderCommands::DrawMaterial(target, material);
}

Texture2D* ImportFileAsTexture2D(Object* worldContext, const std::string& filename) {
  constexpr int32_t kMaxSide = 4096;
  // Decoded into a temporary first: a file that cannot be read leaves no engine object behind.
  auto image = std::make_unique<Texture2D>();
  if (!image->LoadFromFile(filename)) return nullptr;
  // Shrinks before the sizes are copied, so SizeX and SizeY match the pixels handed over.
  image->ShrinkTo(kMaxSide);
  auto* texture = NewObject<Texture2D>(worldContext, nullptr, "");
  if (texture == nullptr) return nullptr;
  texture->SizeX = image->SizeX;
  texture->SizeY = image->SizeY;
  // Moved rather than copied, since a large picture takes many megabytes and the temporary ends
  // here.
  texture->Pixels = std::move(image->Pixels);
  ++texture->Revision;
  return texture;
}

}  // namespace KismetRenderingLibrary
