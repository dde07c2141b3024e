// Collision channels, responses and the enabled switch shared by the
// collision world and the components that live in it.
#pragma once

#include <array>
#include <cstdint>

enum class ECollisionEnabled : uint8_t { NoCollision, QueryOnly, PhysicsOnly, QueryAndPhysics };

enum class ECollisionChannel : uint8_t {
  WorldStatic,
  WorldDynamic,
  Pawn,
  Visibility,
  Camera,
  PhysicsBody,
  Vehicle,
  Destructible,
  Count
};

enum class ECollisionResponse : uint8_t { Ignore, Overlap, Block };

struct CollisionResponseContainer {
  std::array<ECollisionResponse, static_cast<size_t>(ECollisionChannel::Count)> Responses{};
  CollisionResponseContainer() { SetAll(ECollisionResponse::Block); }
  void SetAll(ECollisionResponse r) { Responses.fill(r); }
  void Set(ECollisionChannel c, ECollisionResponse r) { Responses[static_cast<size_t>(c)] = r; }
  ECollisionResponse Get(ECollisionChannel c) const { return Responses[static_cast<size_t>(c)]; }
};
