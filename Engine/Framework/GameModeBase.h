// The rules of a level: which pawn, controller and HUD the player gets,
// the options the level was opened with, and the start of play.
#pragma once

#include <string>

#include "Framework/Actor.h"

class Pawn;
class PlayerController;

class GameModeBase : public Actor {
  CVN_CLASS(GameModeBase, Actor)
 public:
  GameModeBase();
  ~GameModeBase() override;

  // Called before any actor begins play, with the level's options ("?Door").
  virtual void InitGame(const std::string& mapName, const std::string& options);
  // Makes the local player's controller, pawn and HUD.
  virtual PlayerController* Login();
  virtual Pawn* RestartPlayer(PlayerController* pc);
  // Begins play for every actor of the world.
  virtual void StartPlay();

  const std::string& GetOptionsString() const { return OptionsString; }

  Class* DefaultPawnClass = nullptr;
  Class* HUDClass = nullptr;
  Class* PlayerControllerClass = nullptr;

 protected:
  std::string OptionsString;
};
