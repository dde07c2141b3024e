// The built-in material shaders, by name.
#include "Render/ShaderLibrary.h"

#include <array>

namespace {

// Colour times an optional texture; emissive from either of its two usual names.
const char* kLit = R"(
uniform vec4 pBaseColor = vec4(0.6, 0.6, 0.6, 1.0);
uniform sampler2D pBaseTexture;
uniform float pBaseTextureSet = 0.0;
uniform vec4 pEmissiveColor = vec4(0.0);
uniform vec4 pEmissive = vec4(0.0);
uniform float pEmissiveStrength = 1.0;
uniform float pOpacity = 1.0;
void Material(inout Surface s) {
  vec4 c = pBaseColor;
  if (pBaseTextureSet > 0.5) c *= texture(pBaseTexture, UV);
  s.BaseColor = c.rgb;
  s.Opacity = c.a * pOpacity;
  s.Emissive = (pEmissiveColor.rgb + pEmissive.rgb) * pEmissiveStrength;
})";

// A picture on a surface, lit like paper: the texture "Tex" seen through the window "Crop"
// (the shown fractions of its width and height, then the window's left and top offset).
const char* kPhoto = R"(
uniform sampler2D pTex;
uniform vec4 pCrop = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 pBaseColor = vec4(1.0);
uniform float pOpacity = 1.0;
void Material(inout Surface s) {
  vec4 c = pBaseColor * texture(pTex, pCrop.zw + UV * pCrop.xy);
  s.BaseColor = c.rgb;
  s.Opacity = c.a * pOpacity;
})";

// What another view sees, laid over the frame where this surface covers it: the
// texture "Tex" sampled at the pixel's own place on the screen.
const char* kScreen = R"(
uniform sampler2D pTex;
uniform vec4 pTint = vec4(1.0);
uniform float pOpacity = 1.0;
void Material(inout Surface s) {
  vec4 c = texture(pTex, ScreenUV) * pTint;
  s.BaseColor = vec3(0.0);
  s.Emissive = c.rgb;
  s.Opacity = pOpacity;
})";

// A sea or layer of cloud: drifting noise thinned to a coverage, brighter where it is
// thick. Lit by the scene as a surface facing up.
const char* kCloud = R"(
uniform vec4 pBaseColor = vec4(0.92, 0.93, 0.96, 1.0);
uniform vec4 pShadowColor = vec4(0.55, 0.6, 0.7, 1.0);
uniform float pOpacity = 1.0;
uniform float pScale = 30000.0;
uniform float pSpeed = 80.0;
uniform float pCoverage = 0.6;
void Material(inout Surface s) {
  vec2 p = (WorldPos.xy + vec2(Time * pSpeed, Time * pSpeed * 0.35)) / pScale;
  float n = CloudNoise(p);
  float edge = 1.0 - pCoverage;
  float density = smoothstep(edge - 0.12, edge + 0.22, n);
  s.BaseColor = mix(pShadowColor.rgb, pBaseColor.rgb, smoothstep(edge, edge + 0.4, n));
  s.Opacity = density * pOpacity;
})";

// Falling rain on a layer around the camera: thin streaks in columns around the layer (its
// u), falling through world height so the rain stays put as the camera climbs.
const char* kRain = R"(
uniform vec4 pBaseColor = vec4(0.72, 0.76, 0.85, 1.0);
uniform float pOpacity = 0.3;
uniform float pColumns = 160.0;
uniform float pSpacing = 140.0;
uniform float pSpeed = 900.0;
uniform float pLength = 0.35;
uniform float pWidth = 0.12;
uniform float pDensity = 0.6;
// A hash of multiplies and fractions (a sine is a long polynomial on software GL).
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
void Material(inout Surface s) {
  float cx = UV.x * pColumns;
  float col = floor(cx);
  float h = Hash(vec2(col, 0.5));
  float phase = (WorldPos.z + Time * pSpeed * (0.85 + 0.3 * h)) / pSpacing + h * 7.0;
  float row = floor(phase);
  float y = fract(phase);
  float across = abs(fract(cx) - 0.5) * 2.0;
  float streak = (1.0 - smoothstep(pWidth * 0.5, pWidth, across)) * smoothstep(0.0, 0.05, y) *
                 (1.0 - smoothstep(pLength * 0.6, pLength, y));
  float shown = step(Hash(vec2(col, row)), pDensity);
  s.BaseColor = pBaseColor.rgb;
  s.Opacity = streak * shown * pOpacity;
})";

// Rings spreading where drops land: one drop at a time in each cell of "Cell" cm.
const char* kSplash = R"(
uniform vec4 pBaseColor = vec4(0.8, 0.84, 0.92, 1.0);
uniform float pOpacity = 0.3;
uniform float pCell = 45.0;
uniform float pRate = 1.4;
void Material(inout Surface s) {
  vec2 g = WorldPos.xy / pCell;
  vec2 cell = floor(g);
  vec3 q = fract(vec3(cell.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  float h = fract((q.x + q.y) * q.z);
  float h2 = fract(h * 91.7);
  // Each cell's drop lands, spreads for the first half of its cycle and is gone.
  float t = fract(Time * pRate * (0.7 + 0.6 * h2) + h) * 2.0;
  vec2 centre = cell + 0.25 + 0.5 * vec2(h, h2);
  float r = length(g - centre) * 2.5;
  float ring = (1.0 - smoothstep(0.0, 0.06, abs(r - t))) * step(t, 1.0);
  s.BaseColor = pBaseColor.rgb;
  s.Opacity = ring * (1.0 - t) * pOpacity;
})";

// Open water: a translucent body whose surface takes gentle waves and, where a ripple field is
// given ("RippleTex" over the square "Ripple": centre x, y, side, and 1 when live), the
// ripples' slopes; it reflects the sky at grazing angles and glints in the sun.
const char* kWater = R"(
uniform vec4 pBaseColor = vec4(0.06, 0.16, 0.2, 1.0);
uniform float pOpacity = 0.75;
uniform sampler2D pRippleTex;
uniform float pRippleTexSet = 0.0;
uniform vec4 pRipple = vec4(0.0, 0.0, 1280.0, 0.0);
void Material(inout Surface s) {
  vec2 p = WorldPos.xy / 260.0;
  vec3 n = vec3(Noise(p + vec2(Time * 0.09, Time * 0.05)) - 0.5, Noise(p * 1.7 - vec2(Time * 0.07, 0.0)) - 0.5, 4.0);
  float foam = 0.0;
  if (pRipple.w > 0.5 && pRippleTexSet > 0.5) {
    vec2 uv = (WorldPos.xy - pRipple.xy) / pRipple.z + 0.5;
    if (uv.x > 0.0 && uv.y > 0.0 && uv.x < 1.0 && uv.y < 1.0) {
      float t = 1.0 / 256.0;
      float hx = texture(pRippleTex, uv + vec2(t, 0.0)).r - texture(pRippleTex, uv - vec2(t, 0.0)).r;
      float hy = texture(pRippleTex, uv + vec2(0.0, t)).r - texture(pRippleTex, uv - vec2(0.0, t)).r;
      n.xy -= vec2(hx, hy) * 90.0;
      // Where the ripples are steep they catch the light as bright rings.
      foam = clamp(length(vec2(hx, hy)) * 30.0, 0.0, 0.6);
    }
  }
  n = normalize(n);
  Normal = n;  // the light falls on the waves too
  vec3 v = normalize(-ViewPos);
  float facing = max(dot(n, v), 0.0);
  float fresnel = 0.04 + 0.96 * (1.0 - facing) * (1.0 - facing) * (1.0 - facing);
  float glint = pow(max(dot(reflect(-v, n), -SunDir), 0.0), 80.0);
  s.BaseColor = pBaseColor.rgb;
  s.Emissive = (Ambient * 1.6 + vec3(0.05)) * (fresnel + foam) + SunColor * glint * 1.5;
  s.Opacity = mix(pOpacity, 1.0, fresnel);
})";

// One step of the ripple field, drawn over the whole new field: height in red around 0.5 from
// the newest field ("Prev") and the one before ("Prev2"), moved by "Shift" when the square
// follows the player, with a drop at "Impulse" (x, y in the field, strength, size), calming at
// the square's edges. "Mask", when given, holds where water is (white) in the field.
const char* kRippleSim = R"(
uniform sampler2D pPrev;
uniform sampler2D pPrev2;
uniform sampler2D pMask;
uniform float pMaskSet = 0.0;
uniform vec4 pShift = vec4(0.0);
uniform vec4 pImpulse = vec4(0.0);
void Material(inout Surface s) {
  vec2 uv = UV + pShift.xy;
  float t = 1.0 / 256.0;
  float around = texture(pPrev, uv + vec2(t, 0.0)).r + texture(pPrev, uv - vec2(t, 0.0)).r +
                 texture(pPrev, uv + vec2(0.0, t)).r + texture(pPrev, uv - vec2(0.0, t)).r - 2.0;
  float before = texture(pPrev2, uv).r - 0.5;
  float h = (around * 0.5 - before) * 0.985;
  float r = max(pImpulse.w * 0.5, 1.5 * t);
  vec2 d = (UV - pImpulse.xy) / r;
  h -= pImpulse.z * 0.3 * exp(-dot(d, d));
  vec2 edge = min(UV, 1.0 - UV);
  h *= smoothstep(0.0, 0.06, min(edge.x, edge.y));
  if (pMaskSet > 0.5) h *= texture(pMask, UV).r;
  s.BaseColor = vec3(0.5 + clamp(h, -0.49, 0.49));
  s.Opacity = 1.0;
})";

// A ring spreading on a plane as "Age" goes from 0 to 1, fading as it grows.
const char* kRippleRing = R"(
uniform vec4 pBaseColor = vec4(0.85, 0.9, 0.95, 1.0);
uniform float pOpacity = 0.5;
uniform float pAge = 0.0;
void Material(inout Surface s) {
  float r = length(UV - 0.5) * 2.0;
  float ring = 1.0 - smoothstep(0.0, 0.08 + 0.05 * pAge, abs(r - 0.85));
  s.BaseColor = pBaseColor.rgb;
  s.Opacity = ring * (1.0 - pAge) * pOpacity;
})";

// Stars on the quads of a dome: a quad's UV runs across its star, and its whole parts hold the
// star's brightness class (u) and tint (v). "Night" brightens them from nothing; the sky's
// drifting cloud passes in front of them.
const char* kStars = R"(
uniform float pNight = 0.0;
uniform float pBrightness = 5.0;
void Material(inout Surface s) {
  vec2 q = fract(UV) * 2.0 - 1.0;
  float glow = exp(-dot(q, q) * 5.0);
  float level = 0.25 + 0.4 * floor(UV.x);
  float tint = floor(UV.y);
  vec3 colour = tint < 0.5 ? vec3(0.72, 0.82, 1.0) : (tint < 1.5 ? vec3(1.0) : vec3(1.0, 0.86, 0.68));
  vec3 dir = normalize(ViewPos);
  // Cloud passing in front, and no stars below the horizon (there is only haze or ground).
  float clear = (1.0 - SkyCloud(dir, Time)) * smoothstep(-0.02, 0.01, dir.z);
  s.BaseColor = vec3(0.0);
  s.Emissive = colour * (glow * level * pNight * pBrightness * clear);
  s.Opacity = 1.0;
})";

const std::array<MaterialShader, 14> kShaders = {{
    {"lit", true, kLit},
    {"unlit", false, kLit},
    {"emissive", false, kLit},
    {"sky", false, kLit},
    {"photo", true, kPhoto},
    {"screen", false, kScreen},
    {"cloud", true, kCloud},
    {"rain", false, kRain},
    {"splash", false, kSplash},
    {"water", true, kWater},
    {"ripple_sim", false, kRippleSim},
    {"ripple_ring", false, kRippleRing},
    {"stars", false, kStars, false},
    // Heaped cloud far overhead, beyond the reach of the haze.
    {"towerclouds", true, kCloud, false},
}};

}  // namespace

namespace ShaderLibrary {

const MaterialShader* Find(const std::string& name) {
  for (const MaterialShader& s : kShaders) {
    if (name == s.Name) return &s;
  }
  return nullptr;
}

const MaterialShader& Fallback() { return kShaders[0]; }

}  // namespace ShaderLibrary
