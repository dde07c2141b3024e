// Render targets for game code: making them, clearing them and drawing a
// material over a whole target. The work runs with the next frame, in the
// order it was asked for; headless nothing is drawn.
#pragma once

#include <string>

#include "Core/Math/Color.h"
#include "Render/TextureRenderTarget2D.h"

class MaterialInterface;
class Object;
class Texture2D;

namespace KismetRenderingLibrary {

// A new target owned by worldContext (the transient package when null), cleared to
// clearColor; sizes below 1 become 1.
TextureRenderTarget2D* CreateRenderTarget2D(Object* worldContext, int32_t width = 256, int32_t height = 256,
                                            TextureRenderTargetFormat format = RTF_RGBA16f,
                                            const LinearColor& clearColor = LinearColor(0, 0, 0, 1),
                                            bool bAutoGenerateMipMaps = false, bool bSupportUAVs = false);
void ClearRenderTarget2D(Object* worldContext, TextureRenderTarget2D* target,
                         const LinearColor& clearColor = LinearColor(0, 0, 0, 1));
// Draws the material's colour (base colour plus emissive, unlit) and opacity over every
// texel, with its parameters as they are now. The material may read other targets but not
// the one it draws into (that texture samples white).
void DrawMaterialToRenderTarget(Object* worldContext, TextureRenderTarget2D* target, MaterialInterface* material);

// An image file (PNG or JPEG, told apart by its content) as a new texture owned by
// worldContext; null when it cannot be read. Pictures longer than 4096 texels on a side are
// shrunk by a whole factor to fit.
Texture2D* ImportFileAsTexture2D(Object* worldContext, const std::string& filename);

}  // namespace KismetRenderingLibrary
