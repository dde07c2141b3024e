// The HUD's frame.
#include "Framework/HUD.h"

#include "Render/Canvas.h"

// Lends the frame's canvas to the HUD for one DrawHUD call; DrawRect draws through that pointer
// and does nothing once PostRender has cleared it.
Class* HUD::StaticClass() {
  static Class* C = ClassBuilder<HUD, Actor>("/Script/Engine", "HUD", "Game").Build();
  return C;
}

HUD::HUD() = default;
HUD::~HUD() = default;

void HUD::PostRender(Canvas* canvas) {
  CanvasPtr = canvas;
  if (bShowHUD && canvas != nullptr) DrawHUD();
  CanvasPtr = nullptr;
}

void HUD::DrawHUD() {}

void HUD::DrawRect(const LinearColor& color, float x, float y, float width, float height) {
  if (CanvasPtr != nullptr) CanvasPtr->DrawRect(color, x, y, width, height);
}
