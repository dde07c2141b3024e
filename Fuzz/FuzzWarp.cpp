// Fuzz target: arbitrary text as a position spec, the "x,y,z[,yaw]" of warps, teleports and
// ladders. Wherever it sends the player, the player's location stays a finite point.
#include <cmath>
#include <cstdlib>

#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVNDirector* director = GameFuzz::Enter();
  if (director == nullptr) return 0;
  director->Warp(GameFuzz::Text(data, size));
  GameFuzz::World().Step(GameFuzz::kDt, 90);
  if (const Pawn* pawn = GameFuzz::World().GetPawn()) {
    const Vector p = pawn->GetActorLocation();
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) std::abort();
  }
  return 0;
}
