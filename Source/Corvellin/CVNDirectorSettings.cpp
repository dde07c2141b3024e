// The player's settings file ("settings.txt" in the Saved folder) and the
// draw distance that reaches the engine's scalability and the grass.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGrassField.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameUserSettings.h"
#include "Framework/InstancedStaticMeshComponent.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"
#include "Render/MaterialInstanceDynamic.h"

namespace {

// Far distance of each draw-distance level, in centimetres.
constexpr float kFarDistance[4] = {5000, 8000, 11000, 15000};

std::string SettingsPath() { return Paths::Combine(Paths::ProjectSavedDir(), "settings.txt"); }

// Clamps as the engine does, so an unreadable value (NaN) lands on the maximum.
double ClampValue(double x, double lo, double hi) { return x < lo ? lo : (x < hi ? x : hi); }

// The C library's reading of a real number: blanks skipped, stops at the first
// character that does not fit; no number gives 0.
double ReadReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The C library's reading of a whole number; out of range saturates.
int32_t ReadWhole(const std::string& text) {
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void CVNDirector::LoadSettings() {
  std::vector<std::string> lines;
  FileHelper::LoadFileToStringArray(lines, SettingsPath());
  CVNPlayer* player = Player.Get();
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (Str::EqualsIgnoreCase(key, "sensitivity")) {
      if (player != nullptr) player->MouseSensitivity = static_cast<float>(ClampValue(ReadReal(value), 0.1, 2.0));
    } else if (Str::EqualsIgnoreCase(key, "volume")) {
      Volume = static_cast<float>(ClampValue(ReadReal(value), 0.0, 1.0));
    } else if (Str::EqualsIgnoreCase(key, "drawdist")) {
      const int32_t level = ReadWhole(value);
      DrawDistance = level < 0 ? -1 : std::min(level, 3);
    } else if (Str::EqualsIgnoreCase(key, "questions")) {
      QuestionsEnabled = ReadWhole(value) != 0;
    }
  }
  if (AudioDevice* device = GetAudioDevice(GetWorld())) device->SetTransientPrimaryVolume(Volume);
  ApplyDrawDistance();
}

void CVNDirector::SaveSettings() {
  const CVNPlayer* player = Player.Get();
  const float sensitivity = player != nullptr ? player->MouseSensitivity : 0.6f;
  const std::string text =
      Str::Printf("sensitivity=%.2f\nvolume=%.2f\ndrawdist=%d\nquestions=%d\n", static_cast<double>(sensitivity),
                  static_cast<double>(Volume), DrawDistance, QuestionsEnabled ? 1 : 0);
  // A failed write leaves the values in memory as chosen.
  FileHelper::SaveStringToFile(text, SettingsPath(), EncodingOptions::AutoDetect);
  if (GameUserSettings* settings = GameUserSettings::GetGameUserSettings()) settings->SaveSettings();
}

void CVNDirector::ApplyDrawDistance() {
  GameUserSettings* settings = GameUserSettings::GetGameUserSettings();
  int32_t level = DrawDistance;
  if (level < 0) level = std::clamp(settings != nullptr ? settings->GetOverallScalabilityLevel() : 2, 0, 3);
  if (settings != nullptr && DrawDistance >= 0) {
    settings->SetViewDistanceQuality(level);
    settings->SetFoliageQuality(level);
    settings->ApplySettings(false);
  }
  const float far = kFarDistance[level];
  World* world = GetWorld();
  if (world == nullptr) return;
  for (CVNGrassField* field : world->GetActorsOfClass<CVNGrassField>()) field->SetFar(far);
  const int32_t cullEnd = static_cast<int32_t>(std::lround(1.02 * static_cast<double>(far)));
  for (Actor* actor : world->GetActors()) {
    if (!IsValid(actor) || !actor->ActorHasTag("Grass")) continue;
    for (InstancedStaticMeshComponent* grass : actor->GetComponentsByClass<InstancedStaticMeshComponent>()) {
      grass->SetCullDistances(0, cullEnd);
      auto* mid = dynamic_cast<MaterialInstanceDynamic*>(grass->GetMaterial(0));
      if (mid == nullptr) mid = grass->CreateAndSetMaterialInstanceDynamic(0);
      if (mid != nullptr) mid->SetScalarParameterValue("GrassFar", far);
    }
  }
}
