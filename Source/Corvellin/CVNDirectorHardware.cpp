// The hardware check: a computer the game has not measured before gets its
// graphics quality chosen by the engine's benchmark, once.
#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Framework/GameUserSettings.h"
#include "Platform/PlatformApplication.h"
#include "Render/RHI.h"

namespace {

// Names the machine by its graphics adapter, processor and logical processor count, and runs the
// engine's benchmark unless that id matches the one in the user settings ini. The chosen quality
// level then becomes a message for the player.
const char* QualityName(int level) {
  switch (level) {
    case 0:
      return "Low";
    case 1:
      return "Medium";
    case 2:
      return "High";
    case 3:
      return "Epic";
    case 4:
      return "Cinematic";
    default:
      return "Custom";
  }
}

}  // namespace

std::string CVNDirector::BuildHardwareId() {
  return Str::Printf("%s | %s | %d", GRHIAdapterName.c_str(), Str::Trim(PlatformApplication::GetCPUBrand()).c_str(),
                     PlatformApplication::NumberOfLogicalProcessors());
}

std::string CVNDirector::RunHardwareCheck(bool Force) {
  GameUserSettings* settings = GameUserSettings::GetGameUserSettings();
  if (settings == nullptr || GConfig == nullptr) return {};

  const std::string id = BuildHardwareId();
  const std::string ini = Paths::GameUserSettingsIni();
  std::string stored;
  GConfig->GetString("CVN", "HardwareId", stored, ini);

  const bool haveResult = settings->GetLastCPUBenchmarkResult() >= 0.0f;
  // A negative last result counts as not measured, so a matching id alone doesn't skip the
  // benchmark. Skipping returns an empty string and leaves HardwareMessage as it was.
  if (!Force && haveResult && Str::EqualsIgnoreCase(stored, id)) return {};

  settings->RunHardwareBenchmark(10, 1.0f, 1.0f);
  settings->ApplyHardwareBenchmarkResults();
  // Stored after the results are applied, and flushed at once so the next start can find it.
  GConfig->SetString("CVN", "HardwareId", id, ini);
  GConfig->Flush(ini);

  HardwareMessage =
      Str::Printf("Checked your PC  \xC2\xB7  graphics set to %s  \xC2\xB7  change it any time in the pause menu",
                  QualityName(settings->GetOverallScalabilityLevel()));
  return HardwareMessage;
}
