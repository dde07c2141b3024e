// The OpenGL 3.3 back end: draws meshes with the built-in shader library
// into an offscreen frame buffer, then the 2D canvas over it, and shows or
// reads back the frame.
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

struct SceneView {
  Vector Location;
  Rotator Rotation;
  float FOV = 90.0f;  // horizontal, degrees
  float NearClip = 5.0f;
  float FarClip = 1000000.0f;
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
  struct Local {
    Vector Position;
    Vector Direction;  // spot lights: where the cone points
    LinearColor Color;
    float Radius = 1000;
    float CosOuter = -2;  // below -1: a point light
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
  // Decals: drawn blended over the surfaces after the opaque pass, pulled towards the camera
  // in depth so that they sit on the surface they lie on, their opacity scaled by Fade.
  bool bDecal = false;
  float Fade = 1.0f;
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
  void BeginFrame(int width, int height);
  void DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws);
  // The canvas for this frame's 2D layer; drawn when the frame ends.
  Canvas& GetCanvas();
  void FlushCanvas();
  // Copies the frame to the window's back buffer.
  void PresentToWindow(int windowWidth, int windowHeight);
  // The frame as RGBA8 rows from the top.
  void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();
  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  uint64_t GetTrianglesLastFrame() const { return Triangles; }

  struct Impl;

 private:
  std::unique_ptr<Impl> Data;
  int Width = 0;
  int Height = 0;
  uint64_t Triangles = 0;
};
