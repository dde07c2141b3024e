// A texture that the renderer draws into: a size, a pixel format, the colour
// it is cleared to and how it is addressed outside 0..1.
#pragma once

#include <cstdint>

#include "Core/Math/Color.h"
#include "Render/Texture.h"

enum TextureRenderTargetFormat : uint8_t { RTF_R8, RTF_RGBA8, RTF_RGBA16f, RTF_RGBA32f };
enum class TextureAddress : uint8_t { Wrap, Clamp, Mirror };

class TextureRenderTarget2D : public Texture {
  CVN_CLASS(TextureRenderTarget2D, Texture)
 public:
  TextureRenderTarget2D();
  ~TextureRenderTarget2D() override;

  // A new size in the target's own format; sizes below 1 become 1.
  void InitAutoFormat(int32_t sizeX, int32_t sizeY);
  void InitCustomFormat(int32_t sizeX, int32_t sizeY, TextureRenderTargetFormat format);
  // Makes the target's pixels exist now in the frame's render order; with bClear they
  // become ClearColor (otherwise what the last draw left, or undefined when new).
  void UpdateResourceImmediate(bool bClear = true);
  int32_t GetSizeX() const { return SizeX; }
  int32_t GetSizeY() const { return SizeY; }

  int32_t SizeX = 1;
  int32_t SizeY = 1;
  TextureRenderTargetFormat RenderTargetFormat = RTF_RGBA16f;
  LinearColor ClearColor{0, 1, 0, 1};
  TextureAddress AddressX = TextureAddress::Wrap;
  TextureAddress AddressY = TextureAddress::Wrap;
  bool bAutoGenerateMips = false;
  // Bumped when size or format change, so the renderer makes the storage again.
  uint64_t Revision = 0;
};
