// The placed, looping sound.
#include "Framework/AmbientSound.h"

#include "Audio/SoundWave.h"

Class* AmbientSound::StaticClass() {
  static Class* C = ClassBuilder<AmbientSound, Actor>("/Script/Engine", "AmbientSound", "Engine").Build();
  return C;
}

AmbientSound::AmbientSound() {
  AudioComponentPtr = CreateDefaultSubobject<AudioComponent>("AudioComponent");
  // Started at begin play, once the level has set its sound.
  AudioComponentPtr->bAutoActivate = false;
  SetRootComponent(AudioComponentPtr);
}

AmbientSound::~AmbientSound() = default;

void AmbientSound::BeginPlay() {
  Actor::BeginPlay();
  auto* wave = dynamic_cast<SoundWave*>(AudioComponentPtr->Sound);
  if (wave == nullptr) return;
  wave->bLooping = true;
  AudioComponentPtr->Play(0.0f);
}
