// How a positioned sound fades with distance from the listener.
#include "Audio/SoundAttenuation.h"

#include <cmath>

// Describes the attenuation class to the object system once and turns distance into gain from the
// object's own settings, with no state kept between calls.
Class* SoundAttenuation::StaticClass() {
  static Class* C = ClassBuilder<SoundAttenuation, Object>("/Script/Engine", "SoundAttenuation", "Engine").Build();
  return C;
}

SoundAttenuation::SoundAttenuation() = default;
SoundAttenuation::~SoundAttenuation() = default;

float SoundAttenuation::EvaluateGain(double distance) const {
  if (!bAttenuate) return 1.0f;
  const double radius = AttenuationShapeExtents.X > 0 ? AttenuationShapeExtents.X : 0.0;
  if (distance <= radius) return 1.0f;
  if (FalloffDistance <= 0.0f) return 0.0f;
  const double t = (distance - radius) / FalloffDistance;
  if (t >= 1.0) return 0.0f;
  if (DistanceAlgorithm == AttenuationDistanceModel::NaturalSound) {
    // At the default -60 dB, t = 0.5 gives 10^(-30/20), about 0.032.
    return static_cast<float>(std::pow(10.0, dBAttenuationAtMax * t / 20.0));
  }
  return static_cast<float>(1.0 - t);
}
