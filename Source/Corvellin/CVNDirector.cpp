// The director's data, construction and arrival: what it finds in the level at
// begin-play, the saved letter count, and how the player arrives (the title,
// a door or the fall), with the developer switches that open another level.
#include "Corvellin/CVNDirector.h"

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/GameModeBase.h"
#include "Framework/GameplayStatics.h"
#include "Framework/KismetSystemLibrary.h"
#include "Framework/World.h"

bool CVNDirector::VersionAsked = false;
bool CVNDirector::FirstBeginPlayDone = false;
const Vector CVNDirector::HillCentre(0, 0, 200000);
const Vector CVNDirector::HouseDoor(0, -150, 200625);

const char* const CVNDirector::Letters[LetterCount] = {
    "No stamp. No return address.\n\nJust: the kettle is where you left it.",
    "The weather up there is yours. Down here it rains on everyone else.",
    "Someone counted the steps to the door. There were always nine.\n\nThere still are.",
    "We kept the swing oiled for you. It creaks anyway, out of habit.",
    "Nobody is waiting for an answer. That was never the point of writing.",
    "This one is blank.\n\nThe notebook inside is for whatever you'd have written back.",
};

Class* CVNDirector::StaticClass() {
  static Class* C = ClassBuilder<CVNDirector, Actor>("/Script/Corvellin", "CVNDirector", "Engine")
                        .Prop("YourPhotos", &CVNDirector::YourPhotos, CPF_Held)
                        .Build();
  return C;
}

CVNDirector::CVNDirector() {
  NextQuestionAt = 25.0f + 15.0f * Math::FRand();
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.bTickEvenWhenPaused = true;
}

CVNDirector::~CVNDirector() = default;

void CVNDirector::BeginPlay() {
  Actor::BeginPlay();
  RequestVersion();
  FindLevelActors();
  if (CVNPlayer* player = Player.Get()) {
    // The pawn may outlive this director (a destroyed director, a level torn down).
    player->OnStep = [self = WeakObjectPtr<CVNDirector>(this)](const std::string&) {
      if (CVNDirector* director = self.Get()) director->Footstep();
    };
  }
  ReadLetterCount();
  FadeTarget = 0;
  FadeAlpha = 1;
  LoadSettings();

  const GameModeBase* mode = GetWorld()->GetAuthGameMode();
  const std::string options = mode != nullptr ? mode->GetOptionsString() : std::string();
  if (mode != nullptr && GameplayStatics::HasOption(options, "Fell")) {
    TitleAlpha = 0;
    FadeAlpha = 1;
    FadeTarget = 1;
    if (CVNPlayer* player = Player.Get()) player->InputEnabled = false;
    State = 8;
    StateTime = 0;
  }
  const bool byDoor = mode != nullptr && GameplayStatics::HasOption(options, "Door");

  if (!FirstBeginPlayDone) OpenDeveloperLevels();
  if (CVNPlayer* player = Player.Get()) {
    player->InputEnabled = false;
    if (MapHas("Pasture")) player->SpeedScale = 1.35f;
  }
  if (byDoor && Player.IsValid()) ArriveByDoor();
  FirstBeginPlayDone = true;
  if (KismetSystemLibrary::ParseParam(KismetSystemLibrary::GetCommandLine(), "CVNTest")) ChooseScript();
}

bool CVNDirector::MapHas(const char* Part) const { return Str::Contains(GetWorld()->GetMapName(), Part, true); }

// Spots in iteration order; of the day cycles, swing pivots and soundscapes the last one found stays.
void CVNDirector::FindLevelActors() {
  const World* world = GetWorld();
  for (CVNSpot* spot : world->GetActorsOfClass<CVNSpot>()) Spots.emplace_back(spot);
  for (CVNDayCycle* cycle : world->GetActorsOfClass<CVNDayCycle>()) DayCycle = cycle;
  for (Actor* actor : world->GetActors()) {
    if (actor != nullptr && actor->ActorHasTag("SwingPivot")) SwingPivot = actor;
  }
  Player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(world, 0));
  for (CVNSoundscape* sound : world->GetActorsOfClass<CVNSoundscape>()) Soundscape = sound;
}

// "letters.txt" holds the letters already taken; text that is no number reads as 0.
void CVNDirector::ReadLetterCount() {
  std::string text;
  if (FileHelper::LoadFileToString(text, Paths::Combine(Paths::ProjectSavedDir(), "letters.txt"))) {
    LettersRead = Str::ToInt(text);
  }
}

// Each switch opens its level once per run, before any level has finished its begin-play.
// The level opens at the end of the first frame; until then this one holds still
// (paused), so its place actors do no work for a level the player never sees.
void CVNDirector::OpenDeveloperLevels() {
  const std::string commandLine = KismetSystemLibrary::GetCommandLine();
  World* world = GetWorld();
  bool opened = false;
  auto open = [&](const char* level, const char* options) {
    GameplayStatics::OpenLevel(world, level, true, options);
    opened = true;
  };
  if (KismetSystemLibrary::ParseParam(commandLine, "City") && !MapHas("RainTest")) open("/Game/City/RainTest", "-City");
  if (KismetSystemLibrary::ParseParam(commandLine, "Pasture") && !MapHas("Pasture"))
    open("/Game/Dream/Pasture", "Door");
  if (KismetSystemLibrary::ParseParam(commandLine, "Poolrooms") && !MapHas("Poolrooms")) {
    open("/Game/Dream/Poolrooms", "Door");
  }
  if (KismetSystemLibrary::ParseParam(commandLine, "RedHills") && !MapHas("RedHills")) {
    open("/Game/Dream/RedHills", "Door");
  }
  if (opened) GameplayStatics::SetGamePaused(world, true);
}

void CVNDirector::ArriveByDoor() {
  TitleAlpha = 0;
  FadeAlpha = 1;
  FadeTarget = 0;
  Player->InputEnabled = true;
  State = 1;
  StateTime = 0;
  // The player is in control at once, so the place's sound comes up with the fade (through a door or by F8).
  if (CVNSoundscape* sound = Soundscape.Get()) sound->Start();
  if (MapHas("Pasture")) {
    Player->SpeedScale = 1.35f;
    QueueLine("It's bright here. It's always been bright here.", 4.5f);
    QueueLine("The grass doesn't mind where you walk.", 4.5f);
  }
  if (MapHas("Poolrooms")) {
    QueueLine("It smells like chlorine and sunscreen.", 4.5f);
    QueueLine("Somewhere a filter hums for no one.", 5.0f);
  }
  if (MapHas("RedHills")) {
    QueueLine("They were here before you opened the door.", 5.0f);
    QueueLine("Keep walking. They only watch.", 5.0f);
  }
}

// The automation script for this place, else "test.txt"; a missing file runs nothing.
void CVNDirector::ChooseScript() {
  const std::string saved = Paths::ProjectSavedDir();
  auto present = [&saved](const char* name) { return Paths::FileExists(Paths::Combine(saved, name)); };
  std::string file = "test.txt";
  if (MapHas("RedHills") && present("test_redhills.txt")) {
    file = "test_redhills.txt";
  } else if (MapHas("Poolrooms") && present("test_poolrooms.txt")) {
    file = "test_poolrooms.txt";
  } else if (MapHas("Pasture") && present("test_pasture.txt")) {
    file = "test_pasture.txt";
  } else if (MapHas("RainTest") && present("test_city.txt")) {
    file = "test_city.txt";
  }
  ScriptLines.clear();
  FileHelper::LoadFileToStringArray(ScriptLines, Paths::Combine(saved, file));
}
