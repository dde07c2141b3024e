// The frame's last steps: the scene is drawn in linear light into a
// floating-point buffer, its brightest parts are blurred into a soft bloom,
// and exposure, a filmic curve and sRGB encoding write it into the frame.
// At the lowest quality there is no buffer: each surface applies the same
// curve as it is drawn.
#pragma once

#include <cstdint>

// What a post-process quality level (0 Low to 3 Epic, above counts as Epic) does.
struct PostProcessSettings {
  bool bSceneBuffer = false;  // false: the curve is applied per surface as it is drawn
  int BloomLevels = 0;        // blurred copies at a quarter and an eighth of the frame
  float BloomStrength = 0.0f;
};
PostProcessSettings PostProcessSettingsFor(int quality);

// GLSL: vec3 Filmic(vec3 linear) -> display-referred 0..1, and vec3 ToSrgb(vec3).
// Colours keep their hue as they brighten (a bright green lens stays green).
const char* GLToneCurveSource();

class GLPostProcess {
 public:
  GLPostProcess() = default;
  ~GLPostProcess();
  GLPostProcess(const GLPostProcess&) = delete;
  GLPostProcess& operator=(const GLPostProcess&) = delete;

  // The frame buffer the scene is drawn into at this size and quality, with its own depth;
  // 0 when the quality draws straight into the frame.
  uint32_t Begin(int width, int height, const PostProcessSettings& settings);
  // Bloom and tone mapping from the scene buffer into the frame buffer frameFbo.
  void Finish(uint32_t frameFbo, float exposure, const PostProcessSettings& settings, uint32_t emptyVao);

 private:
  struct Surface {
    uint32_t Texture = 0, Fbo = 0, Depth = 0;
    int Width = 0, Height = 0;
  };
  void Ensure(Surface& s, int width, int height, bool depth);
  void Pass(uint32_t program, Surface& into, uint32_t source, uint32_t emptyVao);
  bool Compile();

  Surface Scene, Half, Quarter, QuarterBlur, Eighth, EighthBlur;
  uint32_t Prefilter = 0, Downsample = 0, Blur = 0, ToneMap = 0;
  bool bTriedCompile = false;
};
