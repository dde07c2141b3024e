// Placed light actors.
#include "Framework/LightActors.h"

// Builds placed light actors whose constructors create one light component under the shared
// subobject name "LightComponent" and make it the root, so the actor's transform is the light's.
// The base Light creates no component and leaves its pointer null. Point and spot lights also keep
// a pointer of the exact component type. Each class object is built once, on the first StaticClass
// call.
Class* Light::StaticClass() {
  static Class* C = ClassBuilder<Light, Actor>("/Script/Engine", "Light", "Engine").Build();
  return C;
}
Light::Light() = default;
Light::~Light() = default;

Class* DirectionalLight::StaticClass() {
  static Class* C = ClassBuilder<DirectionalLight, Light>("/Script/Engine", "DirectionalLight", "Engine").Build();
  return C;
}
DirectionalLight::DirectionalLight() {
  LightComponentPtr = CreateDefaultSubobject<DirectionalLightComponent>("LightComponent");
  SetRootComponent(LightComponentPtr);
}
DirectionalLight::~DirectionalLight() = default;

Class* PointLight::StaticClass() {
  static Class* C = ClassBuilder<PointLight, Light>("/Script/Engine", "PointLight", "Engine").Build();
  return C;
}
PointLight::PointLight() {
  // The typed pointer and the base pointer must name the same component; GetLightComponent reads
  // only the base one.
  PointLightComponentPtr = CreateDefaultSubobject<PointLightComponent>("LightComponent");
  LightComponentPtr = PointLightComponentPtr;
  SetRootComponent(LightComponentPtr);
}
PointLight::~PointLight() = default;

Class* SpotLight::StaticClass() {
  static Class* C = ClassBuilder<SpotLight, Light>("/Script/Engine", "SpotLight", "Engine").Build();
  return C;
}
SpotLight::SpotLight() {
  SpotLightComponentPtr = CreateDefaultSubobject<SpotLightComponent>("LightComponent");
  LightComponentPtr = SpotLightComponentPtr;
  SetRootComponent(LightComponentPtr);
}
SpotLight::~SpotLight() = default;
