// Shared by the tests of the shipped levels: the level loaded as a player meets it,
// where its ground is, and whether a spot is offered to a player standing near it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"

namespace LevelTest {

using namespace DirectorTest;

class ShippedLevel : public Fixture {
 protected:
  // Opens the shipped level as a door does, and lets the player take control.
  void Open(const std::string& levelPath) {
    MakeWorld();
    World->LoadContent(levelPath, "Door");
    Bind();
    Seconds(2.0f);
    ASSERT_EQ(Director->State, 1);
  }
  template <typename T>
  std::vector<T*> All() const {
    return World->GetWorld()->GetActorsOfClass<T>();
  }
  CVNSpot* SpotWith(const std::string& prefix) const {
    for (CVNSpot* spot : All<CVNSpot>()) {
      if (Str::StartsWith(spot->Id, prefix, true)) return spot;
    }
    return nullptr;
  }
  // The walkable ground straight below a point (up to 5 m down), ignoring the pawn.
  bool GroundBelow(const Vector& at, HitResult& hit) const {
    CollisionQueryParams params;
    params.AddIgnoredActor(Player);
    const bool blocked = World->GetWorld()->LineTraceSingleByChannel(hit, at, at - Vector(0, 0, 500),
                                                                     ECollisionChannel::Visibility, params);
    return blocked && hit.ImpactNormal.Z > std::cos(50.0 * 3.14159265358979 / 180.0);
  }
  // Stands the player on ground around the spot, at rings within its radius, looking at it,
  // and reports whether the director offers it there.
  bool OfferedSomewhere(CVNSpot* spot) {
    const Vector at = spot->GetActorLocation();
    for (double ring = 40; ring < spot->Radius; ring += 30) {
      for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        const Vector stand = at + Vector(std::cos(a) * ring, std::sin(a) * ring, 0);
        HitResult ground;
        if (!GroundBelow(stand + Vector(0, 0, 150), ground)) continue;
        Place(ground.ImpactPoint + Vector(0, 0, 92), std::atan2(-std::sin(a), -std::cos(a)) * 180 / 3.14159265358979);
        const Vector eye = Player->GetEyeLocation();
        const Vector to = at - eye;
        const double pitch = std::atan2(to.Z, std::hypot(to.X, to.Y)) * 180 / 3.14159265358979;
        Look(std::atan2(to.Y, to.X) * 180 / 3.14159265358979, pitch);
        Step(3);
        if (Director->Target.Get() == spot) return true;
      }
    }
    return false;
  }
  // The step sound the director plays for the player standing at a point ("StepTile0").
  std::string SurfaceAt(const Vector& at) {
    HitResult ground;
    if (!GroundBelow(at + Vector(0, 0, 150), ground)) return "none";
    Place(ground.ImpactPoint + Vector(0, 0, 92));
    AudioMixer& mixer = World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer();
    mixer.bKeepHistory = true;
    mixer.History.clear();
    Director->Footstep();
    if (mixer.History.empty() || mixer.History.back().Sound == nullptr) return "silent";
    const std::string name = mixer.History.back().Sound->GetName();
    return name.substr(name.rfind('/') + 1);  // the asset's own name, without its folders
  }
};

}  // namespace LevelTest
