// What one view of a scene hands the renderer: the camera, the lighting of
// the moment and the meshes to draw, each with its materials and bounds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Color.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

class MaterialInterface;
class StaticMesh;
struct Transform;

struct SceneView {
  Vector Location;
  Rotator Rotation;
  float FOV = 90.0f;  // horizontal, degrees
  float NearClip = 5.0f;
  float FarClip = 1000000.0f;
  double Time = 0;  // world seconds, for materials that move
  // Quality levels 0 (Low) to 3 (Epic) of the shadows, of bloom and tone mapping, and of the
  // filtering of material textures.
  int ShadowQuality = 0;
  int PostProcessQuality = 0;
  int TextureQuality = 0;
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

// The instances of an instanced mesh as world transforms (rows of a 3x4 matrix, location in
// cm), in their thinning order. A set never changes once made, so the renderer keeps its copy
// until the set is gone.
struct RenderInstanceSet {
  // Rows in the instances' own order; the set holds them shuffled into the thinning order.
  explicit RenderInstanceSet(const std::vector<std::array<double, 12>>& rows);
  ~RenderInstanceSet();
  RenderInstanceSet(const RenderInstanceSet&) = delete;
  RenderInstanceSet& operator=(const RenderInstanceSet&) = delete;
  size_t size() const { return Rows.size(); }
  bool empty() const { return Rows.empty(); }

  std::vector<std::array<double, 12>> Rows;
  // The renderer's copy holds locations relative to this point (single precision stays
  // exact near the set).
  Vector Origin;
};

// Thinning: the instances of a set stand in a fixed shuffled order, and the one at position
// index of count has the keep value 1 - (index + 0.5) / count. It is drawn at distance cm from
// the camera unless: beyond end (end 0: no limit); its keep value is below 1 - density (the
// share kept at any distance); or between start and end, below the share dropped there (all
// kept at start, none at end). Always the same instances for the same figures, and the kept
// ones always lead the order.
bool IsInstanceKept(uint32_t index, uint32_t count, double distance, double start, double end, double density);
// How many leading instances of the order can be kept when none is nearer than distance.
uint32_t KeptInstancePrefix(uint32_t count, double distance, double start, double end, double density);
// The shuffled order of count instances (the position each original index takes).
std::vector<uint32_t> ThinningOrder(uint32_t count);

// One mesh to draw: a world transform (rows of a 3x4 matrix, location in cm)
// and a material per section; instanced draws add their transforms.
struct MeshDraw {
  const StaticMesh* Mesh = nullptr;
  double Matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  std::vector<MaterialInterface*> Materials;
  // Instanced draws: the set, the distances over which its instances thin out and the share
  // of them kept (as IsInstanceKept).
  const RenderInstanceSet* Instances = nullptr;
  float CullStart = 0, CullEnd = 0, Density = 1;
  // World bounds of the whole draw (all its instances); an invalid box is never culled.
  Box Bounds;
  bool bCastShadow = true;
  // Decals: Matrix places a box of 100 cm (half-extents 50) around the decal; its material
  // is projected along the box's x axis onto the opaque surfaces inside it, u across y and
  // v down z, its opacity scaled by Fade. Mesh is ignored.
  bool bDecal = false;
  float Fade = 1.0f;
};

// The rows of a 3x4 matrix of a transform (its axes as columns, then its location).
void FillMatrix(const Transform& t, double out[12]);
