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
  float n = Noise(p) * 0.55 + Noise(p * 2.63 + vec2(0.31, 0.17)) * 0.3 + Noise(p * 6.91 + vec2(0.7, 0.4)) * 0.15;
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
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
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
  float h = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  float h2 = fract(h * 91.7);
  // Each cell's drop lands, spreads for the first half of its cycle and is gone.
  float t = fract(Time * pRate * (0.7 + 0.6 * h2) + h) * 2.0;
  vec2 centre = cell + 0.25 + 0.5 * vec2(h, h2);
  float r = length(g - centre) * 2.5;
  float ring = (1.0 - smoothstep(0.0, 0.06, abs(r - t))) * step(t, 1.0);
  s.BaseColor = pBaseColor.rgb;
  s.Opacity = ring * (1.0 - t) * pOpacity;
})";

const std::array<MaterialShader, 9> kShaders = {{
    {"lit", true, kLit},
    {"unlit", false, kLit},
    {"emissive", false, kLit},
    {"sky", false, kLit},
    {"photo", true, kPhoto},
    {"screen", false, kScreen},
    {"cloud", true, kCloud},
    {"rain", false, kRain},
    {"splash", false, kSplash},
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
