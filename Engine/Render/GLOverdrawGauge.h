// How often the frame's opaque surfaces pass the depth test for each pixel they cover:
// where they hide much of one another, laying their depth down first and shading each pixel
// once is cheaper than shading what is later drawn over. Measured on the frame's own view by
// two occlusion queries, read back once the GPU has answered, so the choice lags a frame or two.
#pragma once

#include <cstdint>

class GLOverdrawGauge {
 public:
  GLOverdrawGauge() = default;
  ~GLOverdrawGauge();
  GLOverdrawGauge(const GLOverdrawGauge&) = delete;
  GLOverdrawGauge& operator=(const GLOverdrawGauge&) = delete;

  // At the start of the frame's view of pixels pixels: takes up the last measure once both its
  // answers are in; this frame measures again unless it is still waiting for them.
  void BeginFrame(int pixels);
  bool WantsDepthPrepass() const { return bPrepass; }
  // Around the first pass that writes the surfaces' depth (the pre-pass, or the surfaces).
  void BeginSurfaces();
  void EndSurfaces();
  // Around the sky, which passes only where no surface is.
  void BeginSky();
  void EndSky();
  // Samples that passed the depth test per pixel covered, in the last measure (0 before one).
  float GetOverdraw() const { return Overdraw; }

  // The pre-pass goes on above this and off again below the second.
  static constexpr float kOn = 1.4f;
  static constexpr float kOff = 1.2f;

 private:
  uint32_t Queries[2] = {0, 0};  // the surfaces' samples, the sky's
  bool bMeasuring = false, bSurfacesMeasured = false, bPending = false;
  int Pixels = 0;
  float Overdraw = 0;
  bool bPrepass = false;
};
