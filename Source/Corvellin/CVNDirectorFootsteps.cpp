// Footsteps: at each footfall the ground under the player is named from its
// mesh (stone, wood, sand or grass), sand takes a footprint, and the
// soundscape plays a step for the surface.
#include <string>

#include "Core/Object/AssetRegistry.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStaticsRender.h"
#include "Framework/HitResult.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"

namespace {

constexpr const char* kFootprintMaterial = "/Game/Dream/Materials/M_Footprint.M_Footprint";
constexpr float kFootprintLife = 120.0f;
constexpr double kFootprintSide = 12.0;

// The asset's own name without its folders: "/Game/City/Meshes/House_Boards" -> "House_Boards".
std::string AssetName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The surface a ground mesh is made of, by its asset name; stone wins over the house's wood.
std::string SurfaceOf(const std::string& meshName) {
  if (Str::Contains(meshName, "Stone", true)) return "stone";
  if (Str::StartsWith(meshName, "House_", true)) return "wood";
  if (Str::Contains(meshName, "sand", true)) return "sand";
  return "grass";
}

// A print 12 to the left or right of the point under the player, alternating, the first one on the left.
void PressFootprint(World* world, const CVNPlayer& player, const Vector& point, bool& leftFoot) {
  Material* print = AssetRegistry::Get().Load<Material>(kFootprintMaterial);
  if (print == nullptr) return;
  leftFoot = !leftFoot;
  const SceneComponent* root = player.GetRootComponent();
  const double yaw = root != nullptr ? root->GetComponentRotation().Yaw : player.GetActorRotation().Yaw;
  const Vector right = Rotator(0, yaw + 90, 0).Vector();
  const double side = leftFoot ? -kFootprintSide : kFootprintSide;
  GameplayStatics::SpawnDecalAtLocation(world, print, Vector(6, 7, 14), point + right * side, Rotator(-90, yaw, 0),
                                        kFootprintLife);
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
    if (mesh != nullptr && mesh->GetStaticMesh() != nullptr)
      surface = SurfaceOf(AssetName(mesh->GetStaticMesh()->GetName()));
  }
  if (surface == "sand") PressFootprint(GetWorld(), *player, hit.ImpactPoint, LeftFoot);
  // Sand sounds like grass.
  if (CVNSoundscape* sound = Soundscape.Get()) sound->PlayFootstep(surface == "sand" ? "grass" : surface);
}
