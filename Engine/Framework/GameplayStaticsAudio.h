// One-shot sounds: fire and forget, in 2D or at a place in the world.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

class Actor;
class SoundAttenuation;
class SoundBase;
class World;

namespace GameplayStatics {

// concurrency is accepted for the familiar call shape and not used.
void PlaySound2D(const World* world, SoundBase* sound, float volumeMultiplier = 1.0f, float pitchMultiplier = 1.0f,
                 float startTime = 0.0f, const void* concurrency = nullptr, const Actor* owningActor = nullptr,
                 bool bIsUISound = true);

// startTime is the offset into the sound the voice starts from; the sound is heard
// delaySeconds from now (time that stands still while the game is paused).
void PlaySoundAtLocation(const World* world, SoundBase* sound, const Vector& location, const Rotator& rotation,
                         float volumeMultiplier = 1.0f, float pitchMultiplier = 1.0f, float startTime = 0.0f,
                         SoundAttenuation* attenuation = nullptr, float delaySeconds = 0.0f);

}  // namespace GameplayStatics
