// How a positioned sound fades with distance from the listener: full inside the shape,
// fading over the falloff distance beyond it, silent further out.
#pragma once

#include "Core/Math/Vector.h"
#include "Core/Object/Class.h"

enum class AttenuationDistanceModel { Linear, Logarithmic, Inverse, LogReverse, NaturalSound };
enum class AttenuationShapeType { Sphere, Capsule, Box, Cone };

class SoundAttenuation : public Object {
  CVN_CLASS(SoundAttenuation, Object)
 public:
  SoundAttenuation();
  ~SoundAttenuation() override;

  // Gain in [0, 1] at a distance (cm) from the sound. Every shape is measured as a sphere of
  // radius AttenuationShapeExtents.X; models other than the natural sound fade linearly.
  float EvaluateGain(double distance) const;

  AttenuationDistanceModel DistanceAlgorithm = AttenuationDistanceModel::Linear;
  AttenuationShapeType AttenuationShape = AttenuationShapeType::Sphere;
  Vector AttenuationShapeExtents{400, 0, 0};  // X is the sphere's radius
  float FalloffDistance = 3600.0f;
  // Loudness at the far edge of the falloff for the natural-sound model, in decibels.
  float dBAttenuationAtMax = -60.0f;
  bool bAttenuate = true;
  bool bSpatialize = true;
};
