// The game mode: start of play and the frame cap on focus changes.
#include "Corvellin/CVNGameMode.h"

#include "Core/Config/ConfigCacheIni.h"
#include "Core/Console/ConsoleManager.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/Engine.h"
#include "Framework/GameUserSettings.h"
#include "Framework/World.h"
#include "Platform/PlatformApplication.h"

// Readies the level for play and caps the frame rate while the player is elsewhere. StartPlay
// settles the user settings, spawns the actors the level runs on, and only then hands over to the
// base class. Tick compares the focus with HadFocus and writes t.MaxFPS on a change, taking the
// player's own limit back from the user settings.
Class* CVNGameMode::StaticClass() {
  static Class* C = ClassBuilder<CVNGameMode, GameModeBase>("/Script/Corvellin", "CVNGameMode", "Game").Build();
  return C;
}

CVNGameMode::CVNGameMode() {
  DefaultPawnClass = CVNPlayer::StaticClass();
  HUDClass = CVNHUD::StaticClass();
  PrimaryActorTick.bCanEverTick = true;
}

CVNGameMode::~CVNGameMode() = default;

void CVNGameMode::StartPlay() {
  if (Engine::Get() != nullptr) {
    if (GameUserSettings* settings = GameUserSettings::GetGameUserSettings()) {
      CVNDirector::RunHardwareCheck(false);
      const std::string ini = Paths::GameUserSettingsIni();
      bool fpsDefaulted = false;
      GConfig->GetBool("CVN", "FpsDefaulted", fpsDefaulted, ini);
      // The flag is flushed to the user settings ini at once, so the 60 is set a single time and a
      // limit chosen later is not overwritten at the next start.
      if (!fpsDefaulted) {
        settings->SetFrameRateLimit(60.0f);
        GConfig->SetBool("CVN", "FpsDefaulted", true, ini);
        GConfig->Flush(ini);
      }
      settings->ApplySettings(false);
    }
  }

  World* world = GetWorld();
  if (world != nullptr) {
    ActorSpawnParameters params;
    params.SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::AlwaysSpawn;
    // A day cycle already in the level is kept; the director is spawned regardless.
    if (world->GetActorsOfClass<CVNDayCycle>().empty()) {
      world->SpawnActor(CVNDayCycle::StaticClass(), Transform::Identity, params);
    }
    world->SpawnActor(CVNDirector::StaticClass(), Transform::Identity, params);
  }
  GameModeBase::StartPlay();
}

void CVNGameMode::Tick(float DeltaSeconds) {
  GameModeBase::Tick(DeltaSeconds);
  const bool focus = PlatformApplication::AppHasFocus();
  // HadFocus starts as true, so a game launched in the background gets its 15 on the first tick.
  if (focus == HadFocus) return;
  HadFocus = focus;

  float target = 15.0f;
  if (focus) {
    GameUserSettings* settings = GameUserSettings::GetGameUserSettings();
    target = settings != nullptr ? settings->GetFrameRateLimit() : 60.0f;
  }
  ConsoleVariable* maxFps = ConsoleManager::Get().FindConsoleVariable("t.MaxFPS");
  if (maxFps == nullptr) return;
  maxFps->Set(Str::Printf("%g", static_cast<double>(target)), ECVF_SetByConsole);
}
