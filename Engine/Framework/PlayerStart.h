// Where the player's pawn appears when a level starts.
#pragma once

#include "Framework/Actor.h"

class PlayerStart : public Actor {
  CVN_CLASS(PlayerStart, Actor)
 public:
  PlayerStart();
  ~PlayerStart() override;
};
