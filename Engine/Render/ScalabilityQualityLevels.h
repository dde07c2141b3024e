// The player's quality level of each scalability group, 0 (Low) to 4
// (Cinematic): the settings keep them, the render scene's view settings carry
// them to the renderer, and each group decides what its part of the frame does.
#pragma once

struct ScalabilityQualityLevels {
  int ResolutionQuality = 100;
  int ViewDistanceQuality = 3;
  int AntiAliasingQuality = 3;
  int ShadowQuality = 3;
  int GlobalIlluminationQuality = 3;
  int ReflectionQuality = 3;
  int PostProcessQuality = 3;
  int TextureQuality = 3;
  int EffectsQuality = 3;
  int FoliageQuality = 3;
  int ShadingQuality = 3;

  void SetFromSingleQualityLevel(int level);
  // The one level all groups share, or -1 for a custom mix.
  int GetSingleQualityLevel() const;
  bool operator==(const ScalabilityQualityLevels&) const = default;
};
