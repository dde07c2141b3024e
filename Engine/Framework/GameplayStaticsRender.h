// GameplayStatics helpers that reach the renderer: decals.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

class DecalComponent;
class MaterialInterface;
class World;

namespace GameplayStatics {

// A decal of half-extents size at location, projecting along rotation's forward vector;
// with lifeSpan > 0 it fades out and is gone after that many seconds. Null without a world.
DecalComponent* SpawnDecalAtLocation(World* world, MaterialInterface* decalMaterial, const Vector& decalSize,
                                     const Vector& location, const Rotator& rotation = Rotator(),
                                     float lifeSpan = 0.0f);

}  // namespace GameplayStatics
