// How a positioned sound fades with distance from the listener.
#include "Audio/SoundAttenuation.h"

Class* SoundAttenuation::StaticClass() {
  static Class* C = ClassBuilder<SoundAttenuation, Object>("/Script/Engine", "SoundAttenuation", "Engine").Build();
  return C;
}

SoundAttenuation::SoundAttenuation() = default;
SoundAttenuation::~SoundAttenuation() = default;
