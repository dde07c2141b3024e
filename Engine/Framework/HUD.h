// The 2D layer over the game: DrawHUD runs once per frame after all ticks,
// with the canvas of the frame set.
#pragma once

#include "Core/Math/Color.h"
#include "Framework/Actor.h"

class Canvas;
class PlayerController;

class HUD : public Actor {
  CVN_CLASS(HUD, Actor)
 public:
  HUD();
  ~HUD() override;

  // Sets the canvas, calls DrawHUD, clears the canvas.
  void PostRender(Canvas* canvas);
  virtual void DrawHUD();

  // A filled rectangle in canvas pixels.
  void DrawRect(const LinearColor& color, float x, float y, float width, float height);

  PlayerController* GetOwningPlayerController() const { return PlayerOwner; }
  PlayerController* PlayerOwner = nullptr;
  Canvas* CanvasPtr = nullptr;
  bool bShowHUD = true;
};
