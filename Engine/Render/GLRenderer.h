// The OpenGL 3.3 back end: runs the queued render-target work, draws meshes
// with the built-in material shaders into an offscreen frame buffer (or a
// scene capture's target), then the 2D canvas over it, and shows or reads
// back the frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Color.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Render/Canvas.h"

class Font;
class MaterialInterface;
class StaticMesh;
class Texture2D;
class TextureRenderTarget2D;

struct SceneView {
  Vector Location;
  Rotator Rotation;
  float FOV = 90.0f;  // horizontal, degrees
  float NearClip = 5.0f;
  float FarClip = 1000000.0f;
  double Time = 0;  // world seconds, for materials that move
  // Quality levels 0 (Low) to 3 (Epic) of the shadows and of bloom and tone mapping.
  int ShadowQuality = 0;
  int PostProcessQuality = 0;
};

struct SceneLighting {
  Vector SunDirection{0, 0, -1};  // the direction light travels
  LinearColor SunColor{1, 1, 1, 1};
  Vector MoonDirection{0, 0, -1};
  LinearColor MoonColor{0, 0, 0, 1};
  LinearColor Ambient{0.25f, 0.27f, 0.3f, 1};
  LinearColor SkyColor{0.45f, 0.6f, 0.8f, 1};
  LinearColor FogColor{0.6f, 0.68f, 0.78f, 1};
  float FogDensity = 0.00002f;  // per cm
  float Exposure = 1.0f;        // scale of the linear light before the tone curve
  // The sky's gradient from SkyColor overhead to FogColor at the horizon, with the sun, the
  // moon and drifting cloud; without it the background is SkyColor alone.
  bool bDrawSky = false;
  struct Local {
    Vector Position;
    Vector Direction;  // spot lights: where the cone points
    LinearColor Color;
    float Radius = 1000;
    float CosOuter = -2;  // below -1: a point light
    bool bCastShadow = true;
  };
  std::vector<Local> Locals;
};

// One mesh to draw: a world transform (rows of a 3x4 matrix, location in cm)
// and a material per section; instanced draws add their transforms.
struct MeshDraw {
  const StaticMesh* Mesh = nullptr;
  double Matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  std::vector<MaterialInterface*> Materials;
  std::vector<std::array<double, 12>>* Instances = nullptr;
  // World bounds of the whole draw (all its instances); an invalid box is never culled.
  Box Bounds;
  // Decals: Matrix places a box of 100 cm (half-extents 50) around the decal; its material
  // is projected along the box's x axis onto the opaque surfaces inside it, u across y and
  // v down z, its opacity scaled by Fade. Mesh is ignored.
  bool bDecal = false;
  float Fade = 1.0f;
  bool bCastShadow = true;
};

// Where a scene goes instead of the frame: a render target, optionally keeping only what lies
// on the side of a plane its normal points to.
struct SceneCaptureTarget {
  TextureRenderTarget2D* Target = nullptr;
  bool bClipPlane = false;
  Vector ClipBase;
  Vector ClipNormal{0, 0, 1};
};

class GLCanvas;

class GLRenderer {
 public:
  GLRenderer();
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Needs a current GL 3.3 core context; false and a reason when the shaders fail.
  bool Initialize(std::string& error);
  // Starts a frame: compiles shaders someone waits for, frees what belonged to objects that
  // are gone and runs the queued render-target work, in the order it was queued.
  void BeginFrame(int width, int height);
  // The scene into the frame, or into a capture's target (linear colour, its own size).
  void DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                 const SceneCaptureTarget* capture = nullptr);
  // The canvas for this frame's 2D layer; drawn when the frame ends.
  Canvas& GetCanvas();
  void FlushCanvas();
  // Copies the frame to the window's back buffer.
  void PresentToWindow(int windowWidth, int windowHeight);
  // The frame as RGBA8 rows from the top.
  void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // A render target's pixels as RGBA floats, rows from the bottom (tests); false when it
  // has no storage yet.
  bool ReadTarget(TextureRenderTarget2D* target, std::vector<float>& rgba);

  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();
  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  uint64_t GetTrianglesLastFrame() const { return Triangles; }

  struct Impl;

 private:
  void RunTargetCommands();

  std::unique_ptr<Impl> Data;
  int Width = 0;
  int Height = 0;
  uint64_t Triangles = 0;
};
