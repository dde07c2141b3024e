// The sky behind everything: its colour from the sun's height (day, dusk,
// night), a glow and a disc where the sun is, the moon with its lit side
// toward the sun, and a layer of cloud drifting slowly overhead. Drawn after
// the opaque surfaces, only where none of them is.
#pragma once

#include <cstdint>

struct SceneLighting;
struct SceneView;
class ViewFrustum;

// GLSL: float SkyCloud(vec3 dir, float time) -> cover 0..1 of the drifting cloud layer in a
// world direction; the stars fade behind it with the same function.
const char* GLSkyCloudSource();

class GLSky {
 public:
  GLSky() = default;
  ~GLSky();
  GLSky(const GLSky&) = delete;
  GLSky& operator=(const GLSky&) = delete;

  // Draws over every pixel still at the far plane of the bound frame buffer. linearOut
  // writes linear light (a scene buffer or a capture); otherwise the curve and sRGB.
  void Draw(const SceneView& view, const ViewFrustum& frustum, double aspect, const SceneLighting& lighting,
            bool linearOut, uint32_t emptyVao);

 private:
  // Without and with the moon's disc (left out while it cannot be seen: software GL runs
  // every branch of a shader).
  uint32_t Programs[2] = {0, 0};
  bool bTriedCompile[2] = {false, false};
};
