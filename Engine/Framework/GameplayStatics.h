// Helpers the game calls on the world: players, pause, level travel and
// level options. Sound and decal helpers live beside their servers.
#pragma once

#include <string>
#include <vector>

class Actor;
class Class;
class Pawn;
class PlayerCameraManager;
class PlayerController;
class World;

namespace GameplayStatics {

PlayerController* GetPlayerController(const World* world, int playerIndex);
Pawn* GetPlayerPawn(const World* world, int playerIndex);
PlayerCameraManager* GetPlayerCameraManager(const World* world, int playerIndex);

bool SetGamePaused(World* world, bool paused);
bool IsGamePaused(const World* world);

// Opens the level at the end of this frame: the old world is torn down and a
// fresh one loaded with the options ("Door" arrives as "?Door").
void OpenLevel(World* world, const std::string& levelName, bool absolute = true, const std::string& options = "");

// Level options: "?Key" or "?Key=Value" pairs, keys without regard to case.
bool HasOption(const std::string& options, const std::string& key);
std::string ParseOption(const std::string& options, const std::string& key);

void GetAllActorsOfClass(const World* world, const Class* cls, std::vector<Actor*>& out);

}  // namespace GameplayStatics
