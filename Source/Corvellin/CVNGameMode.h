// The game mode of every level and the HUD it gives the player.
#pragma once

#include "Core/Object/WeakObjectPtr.h"
#include "Framework/GameModeBase.h"
#include "Framework/HUD.h"

class CVNDirector;

// Starts play: the hardware check, the first-run frame cap, the day cycle
// and the level's director; lowers the frame rate while the window is away.
class CVNGameMode : public GameModeBase {
  CVN_CLASS(CVNGameMode, GameModeBase)
 public:
  CVNGameMode();
  ~CVNGameMode() override;

  void StartPlay() override;
  void Tick(float DeltaSeconds) override;

  // Whether the application had the input focus at the previous tick.
  bool HadFocus = true;
};

// Draws the director's texts and fades over the scene.
class CVNHUD : public HUD {
  CVN_CLASS(CVNHUD, HUD)
 public:
  CVNHUD();
  ~CVNHUD() override;

  WeakObjectPtr<CVNDirector> Director;
};
