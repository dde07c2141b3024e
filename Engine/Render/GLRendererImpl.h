// The GL renderer's private state: programs, uploaded meshes and textures,
// render target storage and the canvas batch. Shared by the renderer's
// source files only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include <epoxy/gl.h>

#include "Core/Math/Color.h"
#include "Render/Canvas.h"
#include "Render/GLMaterialPrograms.h"
#include "Render/GLOverdrawGauge.h"
#include "Render/GLPostProcess.h"
#include "Render/GLRenderer.h"
#include "Render/GLShadowPass.h"
#include "Render/GLSky.h"

class Font;
class Texture;
class TextureRenderTarget2D;

struct GpuMesh {
  GLuint Vao = 0, Vbo = 0, Ibo = 0, InstanceVbo = 0;
  uint64_t Revision = ~0ull;
};

struct GpuTexture {
  GLuint Id = 0;
  uint64_t Revision = ~0ull;
  GLint MinFilter = 0;
};

// How a material's images are filtered where they are seen smaller than they are: between
// two sizes of the picture at Epic, from the nearer one below it (half the reads, which
// software GL feels in every textured pixel).
GLint TextureMinFilterFor(int textureQuality);

// A render target's storage: a colour texture in its format, a frame buffer for drawing
// into it, and a depth buffer once a scene is drawn into it.
struct GpuTarget {
  GLuint Texture = 0, Fbo = 0, Depth = 0;
  int Width = 0, Height = 0;
  uint64_t Revision = ~0ull;
  GLint WrapS = 0, WrapT = 0;  // the address modes last given to the texture
};

struct CanvasVertex {
  float X, Y, U, V, R, G, B, A;
};

struct CanvasBatch {
  int Mode = 0;  // 0 solid, 1 glyphs, 2 texture
  GLuint Texture = 0;
  size_t First = 0;
  size_t Count = 0;
};

class GLCanvas : public Canvas {
 public:
  GLRenderer::Impl* Owner = nullptr;
  void DrawRect(const LinearColor& color, float x, float y, float width, float height) override;
  void DrawItem(const CanvasTextItem& item) override;
  void DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) override;
};

struct GLRenderer::Impl {
  GLMaterialPrograms Programs;
  GLuint CanvasProgram = 0;
  GLuint Fbo = 0, ColorRb = 0, DepthRb = 0;
  int FboW = 0, FboH = 0;
  // The frame's depth, copied for decals to read.
  GLuint DecalDepthFbo = 0, DecalDepthTex = 0;
  int DecalDepthW = 0, DecalDepthH = 0;
  GLuint NoiseTex = 0, CloudNoiseTex = 0, WhiteTex = 0;
  GLuint EmptyVao = 0;
  std::map<const StaticMesh*, GpuMesh> Meshes;
  std::map<const Texture*, GpuTexture> Textures;
  std::map<const Font*, GLuint> FontTextures;
  std::map<const TextureRenderTarget2D*, GpuTarget> Targets;
  // Each instance set's transforms on the GPU, made when it is first drawn.
  std::map<const RenderInstanceSet*, GLuint> InstanceSets;
  // The frames queued on the GPU, oldest first.
  std::deque<GLsync> Fences;
  GLuint CanvasVao = 0, CanvasVbo = 0;
  std::vector<CanvasVertex> CanvasVerts;
  std::vector<CanvasBatch> Batches;
  GLCanvas CanvasObj;
  // A box with outward faces wound counter-clockwise, for projecting decals.
  StaticMesh* DecalBox = nullptr;
  // Counts scene passes, so a program gets the pass's shared uniforms once.
  uint64_t PassSerial = 0;
  // The passes around the surfaces: shadow maps before, the sky behind, post-processing after.
  GLShadowPass Shadows;
  GLSky Sky;
  GLPostProcess Post;
  // Whether the frame's view lays its opaque depth down before shading.
  GLOverdrawGauge Overdraw;

  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Quad(int mode, GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const LinearColor& c);
  GLuint FontTexture(Font* font);
  GpuMesh& MeshFor(const StaticMesh& mesh);
  // The buffer of a set's transforms relative to its origin (12 floats an instance).
  GLuint InstancesFor(const RenderInstanceSet& set);
  // The GL texture a material samples for a texture object: an image (filtered with
  // minFilter when seen smaller), or a render target (never the one being drawn into); 0 when
  // there is nothing to sample.
  GLuint TextureOf(Texture* texture, const TextureRenderTarget2D* drawingInto = nullptr,
                   GLint minFilter = GL_LINEAR_MIPMAP_LINEAR);
  GpuTarget& TargetFor(TextureRenderTarget2D& target);
  void EnsureTargetDepth(GpuTarget& target);
  void EnsureDecalDepth(int width, int height);
  void MakeBuiltInTextures();
  // Binds the noise textures every material program may read on their units.
  void BindNoise() const;
  // Frees what the renderer made for objects that are gone.
  void ReleaseForgotten();
};
