// The player's pawn: looks, walks, runs, jumps, sits and takes steps.
#pragma once

#include "Framework/CameraComponent.h"
#include "Framework/Character.h"

class CVNPlayer : public Character {
  CVN_CLASS(CVNPlayer, Character)
 public:
  CVNPlayer();
  ~CVNPlayer() override;

  // The eye: where the player sees from and looks.
  CameraComponent* Camera = nullptr;
};
