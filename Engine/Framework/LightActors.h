// Placed lights: an actor around one light component named "LightComponent".
#pragma once

#include "Framework/Actor.h"
#include "Framework/DirectionalLightComponent.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SpotLightComponent.h"

// Wraps a light component in an actor that can be placed in a world. The base holds the component
// as a general LightComponent pointer, which derived constructors fill in, so code that handles
// any light can go through GetLightComponent.
class Light : public Actor {
  CVN_CLASS(Light, Actor)
 public:
  Light();
  ~Light() override;
  LightComponent* GetLightComponent() const { return LightComponentPtr; }

 protected:
  // Stays null on a plain Light, so callers of GetLightComponent must be ready for null.
  LightComponent* LightComponentPtr = nullptr;
};

class DirectionalLight : public Light {
  CVN_CLASS(DirectionalLight, Light)
 public:
  DirectionalLight();
  ~DirectionalLight() override;
};

class PointLight : public Light {
  CVN_CLASS(PointLight, Light)
 public:
  PointLight();
  ~PointLight() override;
  PointLightComponent* PointLightComponentPtr = nullptr;
};

class SpotLight : public Light {
  CVN_CLASS(SpotLight, Light)
 public:
  SpotLight();
  ~SpotLight() override;
  SpotLightComponent* SpotLightComponentPtr = nullptr;
};
