// The game mode of every level and the HUD it gives the player.
#pragma once

#include <string>

#include "Core/Object/WeakObjectPtr.h"
#include "Framework/GameModeBase.h"
#include "Framework/HUD.h"

class CVNDirector;
class Font;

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

  void DrawHUD() override;
  // Draws text centred on the canvas line by line, each line over a drop
  // shadow; y is the top of the first line.
  void DrawCentered(const std::string& text, float y, float scale, const LinearColor& color, Font* font);

  WeakObjectPtr<CVNDirector> Director;

 private:
  void FindDirector();
  void DrawTitleBlock(const CVNDirector& director, float h);
  void DrawLetter(const std::string& letter, float w, float h, Font* font);
  void DrawText(const std::string& text, float x, float y, float scale, const LinearColor& color, Font* font);
};
