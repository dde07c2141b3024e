// A light: intensity (the engine's light units) and linear colour.
#pragma once

#include "Core/Math/Color.h"
#include "Framework/SceneComponent.h"

class LightComponent : public SceneComponent {
  CVN_CLASS(LightComponent, SceneComponent)
 public:
  LightComponent();
  ~LightComponent() override;

  void SetIntensity(float intensity);
  float GetIntensity() const { return Intensity; }
  void SetLightColor(const LinearColor& color, bool sRGB = true);
  const LinearColor& GetLightColor() const { return LightColor; }
  void SetCastShadows(bool cast) { CastShadows = cast; }

  float Intensity = 10.0f;
  LinearColor LightColor = LinearColor::White;
  bool CastShadows = true;

 protected:
  // Known to the world's render scene while registered.
  void OnRegister() override;
  void OnUnregister() override;
};
