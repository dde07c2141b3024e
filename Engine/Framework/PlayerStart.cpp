// The player start marker.
#include "Framework/PlayerStart.h"

#include "Framework/SceneComponent.h"

// Registers the player start marker, an actor with a bare scene component as root to give it a
// transform.
Class* PlayerStart::StaticClass() {
  static Class* C = ClassBuilder<PlayerStart, Actor>("/Script/Engine", "PlayerStart", "Engine").Build();
  return C;
}

PlayerStart::PlayerStart() { SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root")); }

PlayerStart::~PlayerStart() = default;
