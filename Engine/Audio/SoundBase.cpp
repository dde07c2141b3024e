// Anything that can be played as a sound.
#include "Audio/SoundBase.h"

Class* SoundBase::StaticClass() {
  static Class* C = ClassBuilder<SoundBase, Object>("/Script/Engine", "SoundBase", "Engine").Build();
  return C;
}

SoundBase::SoundBase() = default;
SoundBase::~SoundBase() = default;
