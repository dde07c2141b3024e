// Loading, applying and saving the engine's user settings, and the benchmark.
#include "Framework/GameUserSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/Console/ConsoleManager.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Framework/Engine.h"

namespace {

// Holds the player's settings in memory and moves them between the config cache, the scalability
// levels and the t.MaxFPS console variable. The setters change only this object; ApplySettings
// passes on the frame cap and saves. One table of keys and member pointers drives loading, saving
// and the overall level, so all three cover the same groups. The benchmark leaves two indices
// behind, which ApplyHardwareBenchmarkResults turns into one level for every group in the table.
const char* const SettingsSection = "/Script/Engine.GameUserSettings";
const char* const ScalabilitySection = "ScalabilityGroups";

// 7 becomes 4 and -2 becomes 0.
int ClampLevel(int v) { return std::clamp(v, 0, 4); }

struct GroupField {
  const char* Key;
  int ScalabilityQualityLevels::*Member;
};

// A group needs a row here to take part in the overall level. ResolutionQuality has none, so the
// overall level neither sets nor compares it.
const GroupField Groups[] = {
    {"sg.ViewDistanceQuality", &ScalabilityQualityLevels::ViewDistanceQuality},
    {"sg.AntiAliasingQuality", &ScalabilityQualityLevels::AntiAliasingQuality},
    {"sg.ShadowQuality", &ScalabilityQualityLevels::ShadowQuality},
    {"sg.GlobalIlluminationQuality", &ScalabilityQualityLevels::GlobalIlluminationQuality},
    {"sg.ReflectionQuality", &ScalabilityQualityLevels::ReflectionQuality},
    {"sg.PostProcessQuality", &ScalabilityQualityLevels::PostProcessQuality},
    {"sg.TextureQuality", &ScalabilityQualityLevels::TextureQuality},
    {"sg.EffectsQuality", &ScalabilityQualityLevels::EffectsQuality},
    {"sg.FoliageQuality", &ScalabilityQualityLevels::FoliageQuality},
    {"sg.ShadingQuality", &ScalabilityQualityLevels::ShadingQuality},
};

// A fixed floating-point and memory workload; returns seconds taken.
double TimeCpuWork(int workScale) {
  // A steady clock, so that a change of the system time cannot distort the measurement.
  const auto start = std::chrono::steady_clock::now();
  // The volatile store after the loop keeps the compiler from dropping the work as unused.
  volatile double sink = 0;
  // A scale of 0 or less counts as 1; the default 10 gives 2,000,000 rounds.
  const int rounds = std::max(1, workScale) * 200000;
  double a = 1.0001, b = 0.5;
  // Each round needs the a and b of the one before, so the rounds cannot run side by side.
  for (int i = 0; i < rounds; ++i) {
    a = a * 1.0000001 + std::sqrt(b + i);
    b = std::fmod(a, 3.0);
  }
  sink = a + b;
  (void)sink;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::function<float(int)> GameUserSettings::GPUBenchmarkHook;
std::function<float(int)> GameUserSettings::CPUBenchmarkHook;

void ScalabilityQualityLevels::SetFromSingleQualityLevel(int level) {
  const int l = ClampLevel(level);
  for (const GroupField& g : Groups) this->*(g.Member) = l;
}

// Returns -1 for mixed levels: with every group at 3, SetShadowQuality(1) makes the overall level
// -1.
int ScalabilityQualityLevels::GetSingleQualityLevel() const {
  const int first = this->*(Groups[0].Member);
  for (const GroupField& g : Groups) {
    if (this->*(g.Member) != first) return -1;
  }
  return first;
}

GameUserSettings::GameUserSettings() = default;

GameUserSettings* GameUserSettings::GetGameUserSettings() {
  Engine* engine = Engine::Get();
  return engine != nullptr ? engine->GetGameUserSettings() : nullptr;
}

void GameUserSettings::LoadSettings(bool forceReload) {
  const std::string ini = Paths::GameUserSettingsIni();
  if (forceReload) GConfig->LoadFile(ini);
  GConfig->GetFloat(SettingsSection, "FrameRateLimit", FrameRateLimit, ini);
  // Needs the isfinite test because NaN passes any check for less than zero. 0 is also what
  // SetFrameRateLimit stores for an unusable limit.
  if (!std::isfinite(FrameRateLimit) || FrameRateLimit < 0) FrameRateLimit = 0;
  GConfig->GetBool(SettingsSection, "bUseVSync", bUseVSync, ini);
  GConfig->GetFloat(SettingsSection, "LastCPUBenchmarkResult", LastCPUBenchmarkResult, ini);
  GConfig->GetFloat(SettingsSection, "LastGPUBenchmarkResult", LastGPUBenchmarkResult, ini);
  for (const GroupField& g : Groups) {
    int v = Quality.*(g.Member);
    // A group whose key cannot be read keeps its present level.
    if (GConfig->GetInt(ScalabilitySection, g.Key, v, ini)) Quality.*(g.Member) = ClampLevel(v);
  }
}

void GameUserSettings::SaveSettings() {
  const std::string ini = Paths::GameUserSettingsIni();
  GConfig->SetFloat(SettingsSection, "FrameRateLimit", FrameRateLimit, ini);
  GConfig->SetBool(SettingsSection, "bUseVSync", bUseVSync, ini);
  GConfig->SetFloat(SettingsSection, "LastCPUBenchmarkResult", LastCPUBenchmarkResult, ini);
  GConfig->SetFloat(SettingsSection, "LastGPUBenchmarkResult", LastGPUBenchmarkResult, ini);
  GConfig->SetInt(ScalabilitySection, "sg.ResolutionQuality", Quality.ResolutionQuality, ini);
  for (const GroupField& g : Groups) GConfig->SetInt(ScalabilitySection, g.Key, Quality.*(g.Member), ini);
  // Comes last so that it covers all the values set above.
  GConfig->Flush(ini);
}

void GameUserSettings::ApplyNonResolutionSettings() {
  // Without the console variable the cap stays in the settings and nothing else happens.
  if (ConsoleVariable* maxFps = ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")) {
    maxFps->Set(Str::Printf("%g", static_cast<double>(FrameRateLimit)), ECVF_SetByGameSetting);
  }
}

void GameUserSettings::ApplySettings(bool /*checkForCommandLineOverrides*/) {
  ApplyNonResolutionSettings();
  SaveSettings();
}

void GameUserSettings::SetOverallScalabilityLevel(int level) { Quality.SetFromSingleQualityLevel(level); }
void GameUserSettings::SetViewDistanceQuality(int v) { Quality.ViewDistanceQuality = ClampLevel(v); }
void GameUserSettings::SetFoliageQuality(int v) { Quality.FoliageQuality = ClampLevel(v); }
void GameUserSettings::SetVisualEffectQuality(int v) { Quality.EffectsQuality = ClampLevel(v); }
void GameUserSettings::SetShadowQuality(int v) { Quality.ShadowQuality = ClampLevel(v); }

void GameUserSettings::SetFrameRateLimit(float limit) {
  FrameRateLimit = std::isfinite(limit) && limit > 0 ? limit : 0.0f;
}

void GameUserSettings::RunHardwareBenchmark(int workScale, float cpuMultiplier, float gpuMultiplier) {
  if (CPUBenchmarkHook) {
    // The hook returns a finished index, not seconds.
    LastCPUBenchmarkResult = CPUBenchmarkHook(workScale) * cpuMultiplier;
  } else {
    // A reference machine does this work in 22 ms per unit of work scale.
    const double seconds = std::max(1e-6, TimeCpuWork(workScale));
    const double reference = 0.022 * std::max(1, workScale);
    // At scale 10 the reference is 0.22 s, so a run of 0.11 s scores 200. The lower bound on
    // seconds keeps this from dividing by zero.
    LastCPUBenchmarkResult = static_cast<float>(100.0 * reference / seconds) * cpuMultiplier;
  }
  // Negative means no measurement, whether the hook is unset or reports failure. The processor's
  // index used instead already contains cpuMultiplier.
  float gpu = -1.0f;
  if (GPUBenchmarkHook) gpu = GPUBenchmarkHook(workScale);
  // Without a GPU measurement the processor's index stands in for it.
  LastGPUBenchmarkResult = (gpu >= 0 ? gpu : LastCPUBenchmarkResult) * gpuMultiplier;
}

int GameUserSettings::LevelForBenchmark(float cpuIndex, float gpuIndex) {
  // The weaker part decides: 150 and 50 give level 1.
  const float index = std::min(cpuIndex, gpuIndex);
  // Written as a negation so that NaN lands here too, along with the -1 that stands before any
  // benchmark. Both get the middle level 2.
  if (!(index >= 0)) return 2;
  if (index < 30) return 0;
  if (index < 70) return 1;
  if (index < 140) return 2;
  // The benchmark stops at 3; level 4 has to be set by hand.
  return 3;
}

void GameUserSettings::ApplyHardwareBenchmarkResults() {
  Quality.SetFromSingleQualityLevel(LevelForBenchmark(LastCPUBenchmarkResult, LastGPUBenchmarkResult));
  ApplySettings(false);
}
