// Render target sizes and formats; clearing goes through the render queue.
#include "Render/TextureRenderTarget2D.h"

#include <algorithm>

#include "Render/RenderCommands.h"

Class* TextureRenderTarget2D::StaticClass() {
  static Class* C = ClassBuilder<TextureRenderTarget2D, Texture>("/Script/Engine", "TextureRenderTarget2D", "Engine")
                        .Prop("SizeX", &TextureRenderTarget2D::SizeX, CPF_Edit)
                        .Prop("SizeY", &TextureRenderTarget2D::SizeY, CPF_Edit)
                        .Build();
  return C;
}

TextureRenderTarget2D::TextureRenderTarget2D() = default;
TextureRenderTarget2D::~TextureRenderTarget2D() = default;

void TextureRenderTarget2D::InitAutoFormat(int32_t sizeX, int32_t sizeY) {
  InitCustomFormat(sizeX, sizeY, RenderTargetFormat);
}

void TextureRenderTarget2D::InitCustomFormat(int32_t sizeX, int32_t sizeY, TextureRenderTargetFormat format) {
  // GL limits aside, a target larger than this is a mistake, not a picture.
  constexpr int32_t kMaxSize = 8192;
  SizeX = std::clamp(sizeX, 1, kMaxSize);
  SizeY = std::clamp(sizeY, 1, kMaxSize);
  RenderTargetFormat = format;
  ++Revision;
}

void TextureRenderTarget2D::UpdateResourceImmediate(bool bClear) {
  if (bClear) RenderCommands::ClearTarget(this, ClearColor);
}
