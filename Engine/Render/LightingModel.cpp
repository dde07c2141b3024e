// The lighting model: light strengths, the sky's colour by the sun's height,
// fog and ambient.
#include "Render/LightingModel.h"

#include <algorithm>
#include <cmath>

namespace {

LinearColor Mix(const LinearColor& a, const LinearColor& b, float t) { return a + (b - a) * t; }

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

namespace LightingModel {

void Build(const std::vector<RenderLight>& lights, SceneLighting& out) {
  bool haveSun = false;
  for (const RenderLight& light : lights) {
    if (light.LightType == RenderLight::Type::Directional) {
      const LinearColor color = light.Color * std::min(light.Intensity / 6.0f, 2.0f);
      if (light.bMoon) {
        out.MoonDirection = light.Direction;
        out.MoonColor = color;
      } else if (!haveSun) {
        haveSun = true;
        out.SunDirection = light.Direction;
        out.SunColor = color;
      }
      continue;
    }
    if (light.Intensity <= 0) continue;
    SceneLighting::Local l;
    l.Position = light.Position;
    l.Direction = light.Direction;
    // Intensities as the levels give them (a lamp is 6 to 10): 8 is a plain lamp at full colour.
    l.Color = light.Color * std::min(light.Intensity / 8.0f, 4.0f);
    l.Radius = light.Radius;
    l.bCastShadow = light.bCastShadow;
    if (light.LightType == RenderLight::Type::Spot) {
      l.CosOuter = static_cast<float>(std::cos(light.OuterConeDegrees * 3.14159265 / 180.0));
    }
    out.Locals.push_back(l);
  }
  if (!haveSun) out.SunColor = LinearColor(0, 0, 0, 1);
  // The sky follows the sun's height: night blue, a warm band at dusk, day blue.
  const float sunHeight = haveSun ? static_cast<float>(-out.SunDirection.GetSafeNormal().Z) : 0.5f;
  const LinearColor night(0.004f, 0.006f, 0.02f, 1), dusk(0.5f, 0.25f, 0.15f, 1), day(0.3f, 0.5f, 0.85f, 1);
  const float dayness = Smooth(-0.05f, 0.35f, sunHeight);
  LinearColor sky = Mix(night, day, dayness);
  sky = Mix(sky, dusk, (1 - std::abs(Smooth(-0.15f, 0.25f, sunHeight) * 2 - 1)) * 0.5f);
  out.SkyColor = sky;
  out.FogColor = Mix(sky, LinearColor(0.7f, 0.75f, 0.8f, 1), 0.3f * dayness);
  out.Ambient = Mix(LinearColor(0.02f, 0.025f, 0.05f, 1), LinearColor(0.28f, 0.32f, 0.38f, 1), dayness);
}

}  // namespace LightingModel
