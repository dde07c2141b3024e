// The automation script: the lines of a test script from the Saved folder,
// run one after another from the director's frame, up to the next line that
// waits (wait, shot, quit).
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "Core/IO/Paths.h"
#include "Core/Math/Rotator.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Framework/AudioMixerBlueprintLibrary.h"
#include "Framework/GameViewportClient.h"
#include "Framework/GameplayStatics.h"
#include "Framework/KismetSystemLibrary.h"
#include "Framework/LightActors.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

namespace {

// The numeric argument at index, read as the C library reads a number; a
// missing, unreadable or non-finite one counts as 0.
float NumberAt(const std::vector<std::string>& words, size_t index) {
  if (index >= words.size()) return 0.0f;
  const double value = Str::ToDouble(words[index]);
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(value);
}

// The file name a shot or a recording is written under: only the last part of
// the word, so nothing lands outside the Shots folder; fallback without one.
std::string FileNameAt(const std::vector<std::string>& words, size_t index, const char* fallback) {
  if (index >= words.size()) return fallback;
  const std::string& word = words[index];
  const size_t slash = word.find_last_of("/\\");
  std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return fallback;
  return name;
}

// The Saved folder's "Shots", made when missing.
std::string ShotsFolder() {
  std::string folder = Paths::ConvertRelativePathToFull(Paths::Combine(Paths::ProjectSavedDir(), "Shots"));
  Paths::MakeDirectory(folder, true);
  return folder;
}

// Leaves the title screen without the hint or the arrival lines a click brings.
void Start(CVNDirector& director, CVNPlayer& player) {
  director.TitleAlpha = 0.999f;
  player.InputEnabled = true;
  director.State = 1;
  director.StateTime = 0;
  if (CVNSoundscape* sound = director.Soundscape.Get()) sound->Start();
}

// Moves the player to 100 x (x, y, z) from origin and, when there is a player
// controller, turns the view to the yaw and pitch of the line.
void Teleport(CVNDirector& director, CVNPlayer& player, const std::vector<std::string>& words, const Vector& origin) {
  if (director.State == 2) director.StandUp();
  const Vector offset(100.0 * NumberAt(words, 1), 100.0 * NumberAt(words, 2), 100.0 * NumberAt(words, 3));
  player.K2_SetActorLocation(origin + offset, false, nullptr, true);
  if (PlayerController* controller = GameplayStatics::GetPlayerController(director.GetWorld(), 0)) {
    controller->SetControlRotation(Rotator(NumberAt(words, 5), NumberAt(words, 4), 0));
  }
}

// "act": folds an open letter up, else uses the spot in view as E would.
void Act(CVNDirector& director, CVNPlayer& player) {
  if (director.State == 3) {
    director.LetterText.clear();
    player.InputEnabled = true;
    director.State = 1;
    director.StateTime = 0;
    return;
  }
  director.UpdatePrompt();
  director.Interact();
}

// Runs one line's command; true when it ends this frame's run (wait, shot, quit).
// Words that are no command do nothing.
bool RunCommand(CVNDirector& director, CVNPlayer& player, const std::vector<std::string>& words) {
  const std::string& command = words[0];
  auto is = [&command](const char* name) { return Str::EqualsIgnoreCase(command, name); };
  World* world = director.GetWorld();
  if (is("start")) {
    Start(director, player);
  } else if (is("hide")) {
    director.HideText = true;
  } else if (is("walk")) {
    player.WalkTime = NumberAt(words, 1);
  } else if (is("pause")) {
    director.OpenPauseMenu();
  } else if (is("fall")) {
    director.LetGo();
  } else if (is("bright")) {
    for (DirectionalLight* light : world->GetActorsOfClass<DirectionalLight>()) {
      if (light != nullptr && light->GetLightComponent() != nullptr) light->GetLightComponent()->SetIntensity(8.0f);
    }
  } else if (is("unpause")) {
    director.ClosePauseMenu();
  } else if (is("tp")) {
    Teleport(director, player, words, CVNDirector::HillCentre);
  } else if (is("tpa")) {
    Teleport(director, player, words, Vector());
  } else if (is("act")) {
    Act(director, player);
  } else if (is("rec")) {
    AudioMixerBlueprintLibrary::StartRecordingOutput(world, 120.0f);
  } else if (is("stoprec")) {
    AudioMixerBlueprintLibrary::StopRecordingOutput(world, AudioRecordingExportType::WavFile,
                                                    FileNameAt(words, 1, "rec"), ShotsFolder());
  } else if (is("hour")) {
    if (CVNDayCycle* cycle = director.DayCycle.Get()) {
      cycle->Hour = NumberAt(words, 1);
      cycle->ApplyHour();
    }
  } else if (is("wait")) {
    director.ScriptWait = NumberAt(words, 1);
    return true;
  } else if (is("shot")) {
    RequestScreenshot(Paths::Combine(ShotsFolder(), FileNameAt(words, 1, "shot") + ".png"), true, false);
    director.ScriptWait = 0.5f;
    return true;
  } else if (is("quit")) {
    KismetSystemLibrary::QuitGame(world, nullptr, false);
    return true;
  }
  return false;
}

}  // namespace

void CVNDirector::RunScript(float Dt) {
  if (ScriptWait > 0) {
    ScriptWait -= Dt;
    return;
  }
  CVNPlayer* player = Player.Get();
  if (player == nullptr) return;
  // The lines taken are removed in one go after the run, so a long script costs
  // no more than its length.
  size_t taken = 0;
  while (taken < ScriptLines.size()) {
    const std::vector<std::string> words = Str::ParseIntoArrayWhitespace(Str::Trim(ScriptLines[taken]));
    ++taken;
    if (!words.empty() && RunCommand(*this, *player, words)) break;
  }
  ScriptLines.erase(ScriptLines.begin(), ScriptLines.begin() + static_cast<std::ptrdiff_t>(taken));
}
