// Players, pause, travel and options.
#include "Framework/GameplayStatics.h"

#include "Core/String/StringUtil.h"
#include "Framework/Engine.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

namespace GameplayStatics {

// Finds players and actors in a world, switches pause, and hands level travel to the engine. The
// pawn and camera lookups both go through GetPlayerController, so one rule decides which
// controller an index means. Travel goes out as a level name and an option string; HasOption and
// ParseOption take such strings apart through the shared ForEachOption walk. A null world gives
// null, false or an empty list.
PlayerController* GetPlayerController(const World* world, int playerIndex) {
  if (world == nullptr || playerIndex < 0) return nullptr;
  const auto& pcs = world->GetPlayerControllers();
  int i = 0;
  for (PlayerController* pc : pcs) {
    // Invalid controllers use up no index: with an invalid one, then A and B in the list, index 1
    // gives B.
    if (!IsValid(pc)) continue;
    if (i++ == playerIndex) return pc;
  }
  return nullptr;
}

Pawn* GetPlayerPawn(const World* world, int playerIndex) {
  PlayerController* pc = GetPlayerController(world, playerIndex);
  if (pc == nullptr) return nullptr;
  Pawn* pawn = pc->GetPawn();
  return IsValid(pawn) ? pawn : nullptr;
}

PlayerCameraManager* GetPlayerCameraManager(const World* world, int playerIndex) {
  PlayerController* pc = GetPlayerController(world, playerIndex);
  return pc != nullptr ? pc->GetPlayerCameraManager() : nullptr;
}

bool SetGamePaused(World* world, bool paused) {
  if (world == nullptr) return false;
  world->SetPaused(paused);
  return true;
}

bool IsGamePaused(const World* world) { return world != nullptr && world->IsPaused(); }

void OpenLevel(World* /*world*/, const std::string& levelName, bool /*absolute*/, const std::string& options) {
  if (Engine* engine = Engine::Get()) {
    std::string opts = options;
    // "Door" becomes "?Door", while "?Door" and an empty string pass unchanged.
    if (!opts.empty() && opts[0] != '?') opts = "?" + opts;
    engine->SetPendingTravel(levelName, opts);
  }
}

namespace {

// Calls fn(key, value) for each "?key[=value]" pair.
template <class Fn>
void ForEachOption(const std::string& options, Fn fn) {
  for (const std::string& pair : Str::ParseIntoArray(options, "?", true)) {
    // Preset to the whole pair for options that have no '='.
    std::string key = pair;
    std::string value;
    Str::Split(pair, "=", &key, &value);
    if (fn(key, value)) return;
  }
}

}  // namespace

bool HasOption(const std::string& options, const std::string& key) {
  bool found = false;
  ForEachOption(options, [&](const std::string& k, const std::string&) {
    found = Str::EqualsIgnoreCase(k, key);
    return found;
  });
  return found;
}

// An absent key and a key without a value both give an empty string; HasOption tells them apart.
// Of duplicate keys the first wins, since returning true ends the walk.
std::string ParseOption(const std::string& options, const std::string& key) {
  std::string result;
  ForEachOption(options, [&](const std::string& k, const std::string& v) {
    if (!Str::EqualsIgnoreCase(k, key)) return false;
    result = v;
    return true;
  });
  return result;
}

void GetAllActorsOfClass(const World* world, const Class* cls, std::vector<Actor*>& out) {
  out.clear();
  if (world != nullptr) out = world->GetActorsOfClass(cls);
}

}  // namespace GameplayStatics
