// The player's engine settings: scalability levels, frame-rate limit,
// vsync and the hardware benchmark's results, kept in the user-settings ini.
#pragma once

#include <functional>
#include <string>

#include "Render/ScalabilityQualityLevels.h"

class GameUserSettings {
 public:
  GameUserSettings();

  // The engine's settings object; nullptr when no engine runs.
  static GameUserSettings* GetGameUserSettings();

  void LoadSettings(bool forceReload = false);
  void SaveSettings();
  // Applies everything (frame cap, qualities) and saves.
  void ApplySettings(bool checkForCommandLineOverrides);
  void ApplyNonResolutionSettings();

  int GetOverallScalabilityLevel() const { return Quality.GetSingleQualityLevel(); }
  void SetOverallScalabilityLevel(int level);
  int GetViewDistanceQuality() const { return Quality.ViewDistanceQuality; }
  void SetViewDistanceQuality(int v);
  int GetFoliageQuality() const { return Quality.FoliageQuality; }
  void SetFoliageQuality(int v);
  int GetVisualEffectQuality() const { return Quality.EffectsQuality; }
  void SetVisualEffectQuality(int v);
  int GetShadowQuality() const { return Quality.ShadowQuality; }
  void SetShadowQuality(int v);
  const ScalabilityQualityLevels& GetQualityLevels() const { return Quality; }

  float GetFrameRateLimit() const { return FrameRateLimit; }
  void SetFrameRateLimit(float limit);
  bool IsVSyncEnabled() const { return bUseVSync; }
  void SetVSyncEnabled(bool enable) { bUseVSync = enable; }

  // A short real measurement of this machine; results are performance
  // indices where 100 is a typical desktop of the time the game was made.
  void RunHardwareBenchmark(int workScale = 10, float cpuMultiplier = 1.0f, float gpuMultiplier = 1.0f);
  // Turns the last benchmark into scalability levels, applies and saves them.
  void ApplyHardwareBenchmarkResults();
  float GetLastCPUBenchmarkResult() const { return LastCPUBenchmarkResult; }
  float GetLastGPUBenchmarkResult() const { return LastGPUBenchmarkResult; }

  // The renderer may time the GPU; returns a performance index or < 0.
  static std::function<float(int workScale)> GPUBenchmarkHook;
  // Replaces the processor measurement when set (deterministic test runs).
  static std::function<float(int workScale)> CPUBenchmarkHook;

  // The level 0..3 a benchmark pair of indices chooses.
  static int LevelForBenchmark(float cpuIndex, float gpuIndex);

 private:
  ScalabilityQualityLevels Quality;
  float FrameRateLimit = 0.0f;
  bool bUseVSync = false;
  float LastCPUBenchmarkResult = -1.0f;
  float LastGPUBenchmarkResult = -1.0f;
};
