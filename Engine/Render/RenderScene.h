// The render scene of one world: what its components have put there to be
// drawn (meshes, instanced sets, text, decals, cloud layers), its lights, the
// captures queued for the next frame and the view settings the player chose.
// Components hold a handle to what they put in; gathering turns the scene
// into the draws and lighting of one view. The GL scene draws that, the null
// scene records it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Core/Object/WeakObjectPtr.h"
#include "Render/ScalabilityQualityLevels.h"
#include "Render/SceneDraw.h"

class MaterialInterface;
class StaticMesh;
class TextureRenderTarget2D;

enum class RenderPrimitiveKind : uint8_t {
  Mesh,
  // A box projecting its material onto the surfaces inside it (see MeshDraw).
  Decal,
  // A sheet of cloud at CloudHeight under or over the camera, reaching to the far clip.
  CloudLayer,
};

struct RenderPrimitive {
  RenderPrimitiveKind Kind = RenderPrimitiveKind::Mesh;
  const StaticMesh* Mesh = nullptr;
  double Matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  Box Bounds;
  // One per section slot; a material that is gone draws with the plain shader.
  std::vector<WeakObjectPtr<MaterialInterface>> Materials;
  // Instanced meshes: the set and its cull distances (start 0: a hard cut at end; end 0: none).
  std::shared_ptr<const RenderInstanceSet> Instances;
  float CullStart = 0, CullEnd = 0;
  // Grass and other plants: the foliage quality thins them and shortens their reach.
  bool bFoliage = false;
  bool bCastShadow = true;
  float Fade = 1.0f;            // decals
  double CloudHeight = 0;       // cloud layers, cm
  const void* Owner = nullptr;  // the component, so a capture can leave it out
};

struct RenderLight {
  enum class Type : uint8_t { Directional, Point, Spot };
  Type LightType = Type::Point;
  bool bMoon = false;  // a directional light that is the moon rather than the sun
  Vector Position;
  Vector Direction{1, 0, 0};  // where it shines (directional: the direction light travels)
  LinearColor Color = LinearColor::White;
  float Intensity = 8;  // as the levels give them
  float Radius = 1000;
  float OuterConeDegrees = 44;  // spot lights
  bool bCastShadow = true;
};

// A picture of the scene into a render target, taken with the next frame.
struct RenderCapture {
  WeakObjectPtr<TextureRenderTarget2D> Target;
  SceneView View;
  bool bClipPlane = false;
  Vector ClipBase;
  Vector ClipNormal{0, 0, 1};
  // Only this part of the target is drawn (fractions of its width and height from its top
  // left: x0, y0, x1, y1); the rest keeps what it held.
  bool bRestrictToRect = false;
  std::array<float, 4> Rect = {0, 0, 1, 1};
  // Foliage farther than this is left out of the picture (0: as in the frame).
  float MaxFoliageDistance = 0;
  std::vector<const void*> HiddenOwners;
};

struct RenderViewSettings {
  ScalabilityQualityLevels Quality;
};

// One view of the scene ready for the renderer.
struct SceneFrame {
  SceneView View;
  SceneLighting Lighting;
  std::vector<MeshDraw> Draws;
};

class RenderScene {
 public:
  RenderScene();
  virtual ~RenderScene();
  RenderScene(const RenderScene&) = delete;
  RenderScene& operator=(const RenderScene&) = delete;

  // Primitives, by handle (never 0, never reused).
  uint32_t AddPrimitive(RenderPrimitive primitive);
  void UpdatePrimitive(uint32_t handle, RenderPrimitive primitive);
  void MovePrimitive(uint32_t handle, const double matrix[12], const Box& bounds);
  void RemovePrimitive(uint32_t handle);
  const RenderPrimitive* FindPrimitive(uint32_t handle) const;
  size_t GetNumPrimitives() const { return Primitives.size(); }

  // The lights as they stand this frame.
  void SetLights(std::vector<RenderLight> lights) { Lights = std::move(lights); }
  const std::vector<RenderLight>& GetLights() const { return Lights; }
  // A capture taken with the next frame; a target can be captured once a frame (the last wins).
  void QueueCapture(RenderCapture capture);
  size_t GetNumQueuedCaptures() const { return Captures.size(); }

  void SetViewSettings(const RenderViewSettings& settings) { Settings = settings; }
  const RenderViewSettings& GetViewSettings() const { return Settings; }

  // Starts the frame and takes the queued captures, each into its target (before the frame's
  // own view).
  void RenderCaptures();
  // The frame's view (aspect: width over height).
  void RenderView(const SceneView& view, double aspect);

  // What a view of the scene draws: primitives culled by the view, by their draw distance
  // and the quality levels, the instanced sets with their distances, and the lighting.
  // With a capture, the primitives it hides and the foliage beyond its reach are left out.
  void Gather(const SceneView& view, double aspect, SceneFrame& out, const RenderCapture* capture = nullptr) const;

 protected:
  // A frame starts (its captures come first).
  virtual void StartFrame() {}
  // Draws one gathered view: into the frame, or into a capture's target.
  virtual void DrawView(const SceneFrame& frame, const RenderCapture* capture) = 0;

 private:
  // By handle, so in the order they came: gathering is the same from run to run.
  std::map<uint32_t, RenderPrimitive> Primitives;
  uint32_t NextHandle = 1;
  std::vector<RenderLight> Lights;
  std::vector<RenderCapture> Captures;
  RenderViewSettings Settings;
};
