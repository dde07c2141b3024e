// A sound loaded from a WAV or Ogg file.
#include "Audio/SoundWave.h"

Class* SoundWave::StaticClass() {
  static Class* C = ClassBuilder<SoundWave, SoundBase>("/Script/Engine", "SoundWave", "Engine").Build();
  return C;
}

SoundWave::SoundWave() = default;
SoundWave::~SoundWave() = default;
