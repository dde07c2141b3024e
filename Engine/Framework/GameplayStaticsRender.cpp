// Spawning decals: an actor of its own carries each one.
#include "Framework/GameplayStaticsRender.h"

#include "Framework/Actor.h"
#include "Framework/DecalComponent.h"
#include "Framework/World.h"

namespace GameplayStatics {

// Builds a decal by spawning a plain actor and giving it a decal component as its root, so that
// placing the actor places the decal. The root must be set before the location and rotation are. A
// failed spawn gives null, as a null world does.
DecalComponent* SpawnDecalAtLocation(World* world, MaterialInterface* decalMaterial, const Vector& decalSize,
                                     const Vector& location, const Rotator& rotation, float lifeSpan) {
  if (world == nullptr) return nullptr;
  Actor* holder = world->SpawnActor<Actor>();
  if (holder == nullptr) return nullptr;
  auto* decal = holder->CreateDefaultSubobject<DecalComponent>("Decal");
  holder->SetRootComponent(decal);
  decal->RegisterComponent();
  holder->SetActorLocation(location);
  holder->SetActorRotation(rotation);
  decal->SetDecalMaterial(decalMaterial);
  decal->DecalSize = decalSize;
  decal->SetLifeSpan(lifeSpan);
  return decal;
}

}  // namespace GameplayStatics
