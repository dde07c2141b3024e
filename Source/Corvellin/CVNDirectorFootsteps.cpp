// Footsteps: at each footfall the ground under the player is named from its
// mesh (stone, wood, sand or grass) and the soundscape plays a step for it.
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Render/StaticMesh.h"

namespace {

// The surface a ground mesh is made of, by its asset name; stone wins over the house's wood.
std::string SurfaceOf(const std::string& meshName) {
  if (Str::Contains(meshName, "Stone", true)) return "stone";
  if (Str::StartsWith(meshName, "House_", true)) return "wood";
  if (Str::Contains(meshName, "sand", true)) return "sand";
  return "grass";
}

}  // namespace

void CVNDirector::Footstep() {
  const CVNPlayer* player = Player.Get();
  if (player == nullptr || player->InWater) return;
  std::string surface = "grass";
  const Vector from = player->GetActorLocation();
  HitResult hit;
  const CollisionQueryParams params("", true, player);
  if (GetWorld()->LineTraceSingleByChannel(hit, from, from - Vector(0, 0, 250), ECollisionChannel::Visibility,
                                           params)) {
    const auto* mesh = dynamic_cast<const StaticMeshComponent*>(hit.GetComponent());
    if (mesh != nullptr && mesh->GetStaticMesh() != nullptr) surface = SurfaceOf(mesh->GetStaticMesh()->GetName());
  }
  // Sand shows footprints where the content has the footprint decal; it sounds like grass.
  if (CVNSoundscape* sound = Soundscape.Get()) sound->PlayFootstep(surface == "sand" ? "grass" : surface);
}
