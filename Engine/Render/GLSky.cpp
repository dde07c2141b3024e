// The sky's program: a triangle over the frame at the far plane, each pixel
// turning its view ray into sky colour, sun, moon and cloud.
#include "Render/GLSky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <epoxy/gl.h>

#include "Core/Misc/Log.h"
#include "Render/GLMaterialPrograms.h"
#include "Render/GLPostProcess.h"
#include "Render/GLRenderer.h"
#include "Render/ViewFrustum.h"

namespace {

// The cloud layer: value noise on a plane above the viewer, seen along the ray, drifting with
// the wind at a few metres a second so that it takes its time.
const char* kSkyCloud = R"(
float SkyCloud(vec3 dir, float time) {
  if (dir.z < 0.015) return 0.0;
  vec2 p = dir.xy / (dir.z + 0.06) * 1.6 + vec2(time * 0.0035, time * 0.0012);
  float n = texture(uCloudNoise, p * (1.0 / 64.0)).r;
  return smoothstep(0.5, 0.78, n) * smoothstep(0.015, 0.25, dir.z);
}
)";

// The three vertex numbers give p = (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
// clip square without a vertex buffer. Setting z equal to w puts every pixel at depth 1, the far
// plane. The ray is left unnormalised, because it must interpolate linearly across the screen; the
// fragment shader normalises it.
const char* kSkyVS = R"(#version 330 core
uniform vec3 uForward; uniform vec3 uRight; uniform vec3 uUp;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
})";

// Has no version line of its own: Draw puts that, the MOON switch, the tone curve and the cloud
// function in front. The sun's and moon's angles are taken as chord lengths, sqrt(2 - 2 cos),
// which match the angle in radians for small discs. Cloud is mixed in last so that it covers sun
// and moon alike.
const char* kSkyFS = R"(
in vec3 vRay; out vec4 oColor;
uniform vec3 uZenith; uniform vec3 uHorizon;
uniform vec3 uToSun; uniform vec3 uSunColor; uniform vec3 uToMoon; uniform vec3 uMoonColor;
uniform float uTime; uniform float uDusk; uniform int uLinearOut;
void main() {
  vec3 dir = normalize(vRay);
  float h = dir.z;
  vec3 c = mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)));
  if (h < 0.0) c = mix(uHorizon, uHorizon * 0.6, clamp(-h * 4.0, 0.0, 1.0));
  float sd = dot(dir, uToSun);
  float sunLight = max(max(uSunColor.r, uSunColor.g), uSunColor.b);
  // The warm glow around a low sun, and the haze around any sun.
  float around = max(sd, 0.0);
  float a2 = around * around, a4 = a2 * a2, a8 = a4 * a4, a16 = a8 * a8, a32 = a16 * a16, a64 = a32 * a32;
  c += vec3(1.0, 0.42, 0.16) * uDusk * a4 * (1.0 - clamp(h * 1.5, 0.0, 1.0)) * 0.9;
  c += uSunColor * a64 * 0.25;
  float sunAngle = sqrt(max(2.0 - 2.0 * sd, 0.0));
  c += uSunColor * (1.0 - smoothstep(0.0085, 0.0105, sunAngle)) * 24.0;
  // The moon: a disc lit on the side that faces the sun, faintly all over by the earth.
#if MOON
  float md = dot(dir, uToMoon);
  float moonAngle = sqrt(max(2.0 - 2.0 * md, 0.0));
  float moonSeen = max(max(uMoonColor.r, uMoonColor.g), uMoonColor.b);
  if (moonAngle < 0.0095) {
    vec3 across = (dir - uToMoon * md) / 0.0085;
    float z = sqrt(max(1.0 - dot(across, across), 0.0));
    vec3 n = normalize(across - uToMoon * z);
    float lit = clamp(dot(n, uToSun) * 1.5 + 0.1, 0.06, 1.0);
    float disc = 1.0 - smoothstep(0.0080, 0.0090, moonAngle);
    c = mix(c, vec3(0.9, 0.92, 1.0) * lit * (0.35 + 2.5 * min(moonSeen, 1.0)), disc * (0.35 + 0.65 * min(moonSeen * 2.0, 1.0)));
  }
#endif
  // Cloud over all of it, lit by the sun (brighter toward it), the sky and the moon.
  float cover = SkyCloud(dir, uTime);
  if (cover > 0.0) {
    vec3 lit = uSunColor * (0.55 + 0.6 * a4 * a2) + uZenith * 0.9 + uHorizon * 0.3 + uMoonColor * 0.25;
    lit = mix(lit, lit * vec3(1.0, 0.62, 0.42), uDusk * 0.8);
    c = mix(c, lit * 0.33, cover * 0.85);
  }
  oColor = vec4(uLinearOut == 1 ? c : ToSrgb(Filmic(c)), 1.0);
})";

std::array<float, 3> F3(const Vector& v) { return {float(v.X), float(v.Y), float(v.Z)}; }

}  // namespace

// A program that includes this source must declare the sampler uCloudNoise ahead of it, as Draw
// does.
const char* GLSkyCloudSource() { return kSkyCloud; }

// Deleting calls GL, so the context that made the programs must still be current here.
GLSky::~GLSky() {
  for (const uint32_t p : Programs) {
    if (p != 0) glDeleteProgram(p);
  }
}

namespace {

// Whether the moon's disc (with a margin) lies inside the view.
bool MoonInView(const ViewFrustum& frustum, double tanHalf, double aspect, const SceneLighting& lighting) {
  // A moon that gives no light in any channel is not drawn.
  if (std::max({lighting.MoonColor.R, lighting.MoonColor.G, lighting.MoonColor.B}) <= 0.0f) return false;
  // MoonDirection is the way the light travels, so the moon itself lies the opposite way.
  const Vector to = -lighting.MoonDirection.GetSafeNormal();
  const double f = Vector::Dot(to, frustum.Forward);
  // Turns away a moon beside or behind the viewer, and keeps the divisions by f below from blowing
  // up.
  if (f <= 0.01) return false;
  // The disc has a width, so its centre may lie a little outside the frame while its rim still
  // shows. Straight ahead (f = 1) the bounds grow by a factor of 1.07.
  const double margin = 1.05 + 0.02 / f;
  return std::abs(Vector::Dot(to, frustum.Right) / f) <= tanHalf * margin &&
         std::abs(Vector::Dot(to, frustum.Up) / f) <= tanHalf / aspect * margin;
}

}  // namespace

void GLSky::Draw(const SceneView& view, const ViewFrustum& frustum, double aspect, const SceneLighting& lighting,
                 bool linearOut, uint32_t emptyVao) {
  // Half the horizontal angle in radians: an FOV of 90 gives a tangent of 1, and at an aspect of 2
  // the vertical one is 0.5.
  const double tanHalf = std::tan(view.FOV * 3.14159265358979 / 360.0);
  const int moon = MoonInView(frustum, tanHalf, aspect, lighting) ? 1 : 0;
  uint32_t& program = Programs[moon];
  if (!bTriedCompile[moon]) {
    // Set before the attempt, so a shader that fails is logged once and not compiled again each
    // frame; its program stays 0 and Draw returns early.
    bTriedCompile[moon] = true;
    std::string error;
    // The order matters: GLSL wants the version line first, and the sampler has to be declared
    // before the cloud function that reads it.
    const std::string fs = std::string("#version 330 core\n#define MOON ") + std::to_string(moon) + "\n" +
                           GLToneCurveSource() + "uniform sampler2D uCloudNoise;\n" + kSkyCloud + kSkyFS;
    program = GLLinkProgram(kSkyVS, fs, error);
    if (program == 0) Log::Error("sky shader does not compile: %s", error.c_str());
    if (program != 0) {
      glUseProgram(program);
      // A sampler's unit is kept in the program, so setting it once after linking is enough. Draw
      // binds no texture itself; the noise must already be on this unit.
      glUniform1i(glGetUniformLocation(program, "uCloudNoise"), kCloudNoiseUnit);
    }
  }
  if (program == 0) return;
  // A uniform the linked variant does not use, such as uToMoon without the disc, has location -1,
  // which GL ignores silently.
  const auto set3 = [&](const char* name, const std::array<float, 3>& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, v.data());
  };
  const auto color = [](const LinearColor& c) { return std::array<float, 3>{c.R, c.G, c.B}; };
  glUseProgram(program);
  set3("uForward", F3(frustum.Forward));
  // Scaled so that p = 1 or -1 in the vertex shader lands exactly on the edge of the view.
  set3("uRight", F3(frustum.Right * tanHalf));
  set3("uUp", F3(frustum.Up * (tanHalf / aspect)));
  set3("uZenith", color(lighting.SkyColor));
  set3("uHorizon", color(lighting.FogColor));
  set3("uToSun", F3(-lighting.SunDirection.GetSafeNormal()));
  set3("uSunColor", color(lighting.SunColor));
  set3("uToMoon", F3(-lighting.MoonDirection.GetSafeNormal()));
  set3("uMoonColor", color(lighting.MoonColor));
  // Wrapped while still a double, as a float loses its fine steps when the time grows large; the
  // clouds jump once at each wrap.
  glUniform1f(glGetUniformLocation(program, "uTime"), static_cast<float>(std::fmod(view.Time, 100000.0)));
  // Dusk: the sun within a few degrees of the horizon, above or just below it.
  const float sunHeight = static_cast<float>(-lighting.SunDirection.GetSafeNormal().Z);
  // Peaks at a height of 0.03 and reaches 0 at -0.19 and 0.25. A height of 0.085 gives 0.75, which
  // the smoothing below turns into about 0.84.
  const float dusk = std::clamp(1.0f - std::abs(sunHeight - 0.03f) / 0.22f, 0.0f, 1.0f);
  glUniform1f(glGetUniformLocation(program, "uDusk"), dusk * dusk * (3 - 2 * dusk));
  glUniform1i(glGetUniformLocation(program, "uLinearOut"), linearOut ? 1 : 0);
  glEnable(GL_DEPTH_TEST);
  // The triangle lies exactly at the far plane, so GL_LESS would reject it against a depth buffer
  // cleared to 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The core profile refuses to draw without a vertex array bound, even when no attribute is read.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Puts back the depth test and depth writes for later passes; blending stays off, and the
  // program and vertex array stay bound.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}
