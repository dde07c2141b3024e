// Wrapping the library's material functions into GL programs per pass and
// light count, and finding their parameter uniforms.
#include "Render/GLMaterialPrograms.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <epoxy/gl.h>

#include "Core/Misc/Log.h"
#include "Render/GLPostProcess.h"
#include "Render/GLSky.h"
#include "Render/RHI.h"
#include "Render/ShaderLibrary.h"

namespace {

// Builds GL programs on demand, one for each distinct combination of material, pass, light-count
// variant and shadow options, and keeps them in a map. Get reduces a request to its key, turns the
// key into #define lines and joins fixed shader text with the material's own source. GLLinkProgram
// compiles the result, Get looks up the shared uniforms by name, and FindParameters lists the
// material's own and sets neutral defaults. A failed build also stays in the map, with Id 0, so it
// is neither retried nor logged again.
const char* kVertex = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 iRow0;
layout(location=4) in vec4 iRow1;
layout(location=5) in vec4 iRow2;
out float gl_ClipDistance[5];
uniform mat4 uViewProj;
uniform vec4 uRow0; uniform vec4 uRow1; uniform vec4 uRow2;
uniform int uInstanced;
// Instanced sets: their origin from the camera, and their thinning (start, end, density).
uniform vec3 uInstanceOrigin;
uniform vec3 uInstanceCull;
// A tile of a large surface: only what lies over this square is drawn (camera-relative x0, y0, x1, y1).
uniform vec4 uTile;
uniform vec4 uClipPlane;
out vec3 vPos; out vec3 vNormal; out vec2 vUV;
// The scene's thinning: the instance at position index of count keeps 1 - (index + 0.5) / count.
uniform float uInstanceCount;
bool InstanceKept(float index, float distance) {
  float start = uInstanceCull.x, end = uInstanceCull.y, density = uInstanceCull.z;
  if (end > 0.0 && distance > end) return false;
  float needed = density < 1.0 ? 1.0 - density : 0.0;
  start = min(max(start, 0.0), end);
  if (start > 0.0 && distance > start && end > start) needed = max(needed, (distance - start) / (end - start));
  return 1.0 - (index + 0.5) / max(uInstanceCount, 1.0) >= needed;
}
#if PASS_DECAL
flat out mat4 vInvViewProj;
flat out mat4 vDecalInv;
#endif
void main() {
#if PASS_TARGET
  // One triangle over the whole target.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  vPos = vec3(0.0);
  vNormal = vec3(0.0, 0.0, 1.0);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
#else
  vec4 r0 = uInstanced == 1 ? iRow0 + vec4(0.0, 0.0, 0.0, uInstanceOrigin.x) : uRow0;
  vec4 r1 = uInstanced == 1 ? iRow1 + vec4(0.0, 0.0, 0.0, uInstanceOrigin.y) : uRow1;
  vec4 r2 = uInstanced == 1 ? iRow2 + vec4(0.0, 0.0, 0.0, uInstanceOrigin.z) : uRow2;
  if (uInstanced == 1 && !InstanceKept(float(gl_InstanceID), length(vec3(r0.w, r1.w, r2.w)))) {
    // Beyond the far plane: the whole instance is clipped away before any pixel.
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    for (int k = 0; k < 5; ++k) gl_ClipDistance[k] = -1.0;
    vPos = vec3(0.0); vNormal = vec3(0.0, 0.0, 1.0); vUV = vec2(0.0);
    return;
  }
  vec4 p = vec4(aPos, 1.0);
  vPos = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  // The normal through the cofactors of the model's 3x3 (the inverse transpose up to a
  // factor; the fragment stage normalises it and turns it to the camera).
  vec3 c0 = vec3(r0.x, r1.x, r2.x), c1 = vec3(r0.y, r1.y, r2.y), c2 = vec3(r0.z, r1.z, r2.z);
  vNormal = aNormal.x * cross(c1, c2) + aNormal.y * cross(c2, c0) + aNormal.z * cross(c0, c1);
  vUV = aUV;
  gl_ClipDistance[0] = dot(uClipPlane.xyz, vPos) + uClipPlane.w;
  gl_ClipDistance[1] = vPos.x - uTile.x;
  gl_ClipDistance[2] = vPos.y - uTile.y;
  gl_ClipDistance[3] = uTile.z - vPos.x;
  gl_ClipDistance[4] = uTile.w - vPos.y;
#if PASS_DECAL
  vDecalInv = inverse(transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0))));
  vInvViewProj = inverse(uViewProj);
#endif
  gl_Position = uViewProj * vec4(vPos, 1.0);
#endif
})";

// Comes first after the defines, because the shadow functions, the material's source and main use
// what it declares. The plain globals such as WorldPos, Normal and UV are how main hands a pixel's
// inputs to Material. In the light arrays, uLocalPos.w is the light's reach and uLocalColor.w the
// cosine where its cone begins; -1.5 or less means no cone. They sit behind NUM_LOCALS > 0 because
// GLSL has no zero-length arrays.
const char* kFragmentHead = R"(
in vec3 vPos; in vec3 vNormal; in vec2 vUV;
#if PASS_DECAL
flat in mat4 vInvViewProj;
flat in mat4 vDecalInv;
uniform sampler2D uSceneDepth;
#endif
uniform vec3 uCameraPos; uniform float uTime; uniform vec2 uScreenSize;
uniform int uLinearOut; uniform float uFade;
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uMoonDir; uniform vec3 uMoonColor;
uniform vec3 uAmbient; uniform vec3 uFogColor; uniform float uFogDensity;
#if NUM_LOCALS > 0
uniform vec4 uLocalPos[NUM_LOCALS]; uniform vec4 uLocalColor[NUM_LOCALS]; uniform vec3 uLocalDir[NUM_LOCALS];
#endif
uniform sampler2D uNoise;
uniform float uExposure;
#if LIT
uniform sampler2DShadow uSunShadowMap;
uniform mat4 uShadowMats[3];
uniform vec4 uShadowSplits;
uniform vec4 uShadowInfo;  // cascades, taps, 0 the sun casts or 1 the moon, one texel across the map
uniform vec4 uShadowBias;  // cm along the normal, per cascade
#if NUM_LOCALS > 0
uniform sampler2DShadow uLocalShadowMap;
uniform float uLocalShadowRow[NUM_LOCALS];  // row of each light's six faces, or -1
uniform vec4 uLocalShadowInfo;  // one texel of a face, -, near plane, 1 / rows
#endif
#endif
out vec4 oColor;
struct Surface { vec3 BaseColor; float Opacity; vec3 Emissive; };
vec3 WorldPos; vec3 ViewPos; vec3 Normal; vec2 UV; vec2 ScreenUV; float Time; vec3 SunDir; vec3 SunColor; vec3 Ambient;
// Smooth tiling value noise, 0..1, one cell per unit.
float Noise(vec2 p) { return texture(uNoise, p * (1.0 / 64.0)).r; }
// Cloud: three octaves of the noise in one read (tiles like Noise).
uniform sampler2D uCloudNoise;
float CloudNoise(vec2 p) { return texture(uCloudNoise, p * (1.0 / 64.0)).r; }
)";

// How much of the sun's (or moon's) light reaches a point: its cascade by view distance, a
// few filtered comparisons, fading out where the last cascade ends.
const char* kShadowFunctions = R"(
#if LIT && SUN_TAPS > 0
float SunTap(vec3 q, vec2 o, vec2 texel) { return texture(uSunShadowMap, vec3(q.xy + o * texel, q.z)); }
float SunShadow(vec3 p, vec3 n) {
  int count = int(uShadowInfo.x + 0.5);
  float dist = length(p);
  int c = dist < uShadowSplits.x ? 0 : (dist < uShadowSplits.y ? 1 : 2);
  if (c >= count) return 1.0;
  vec3 q = (uShadowMats[c] * vec4(p + n * uShadowBias[c], 1.0)).xyz;
  vec2 texel = vec2(uShadowInfo.w, uShadowInfo.w * uShadowInfo.x);
#if SUN_TAPS >= 9
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) s += SunTap(q, vec2(x, y) * 1.2, texel);
  s *= 1.0 / 9.0;
#elif SUN_TAPS >= 4
  float s = (SunTap(q, vec2(-0.7, -0.7), texel) + SunTap(q, vec2(0.7, -0.7), texel) +
             SunTap(q, vec2(-0.7, 0.7), texel) + SunTap(q, vec2(0.7, 0.7), texel)) * 0.25;
#else
  float s = SunTap(q, vec2(0.0), texel);
#endif
  float last = count == 1 ? uShadowSplits.x : (count == 2 ? uShadowSplits.y : uShadowSplits.z);
  return mix(s, 1.0, smoothstep(last * 0.85, last, dist));
}
#endif
#if LIT && NUM_LOCALS > 0 && LOCAL_SHADOWS
// The face of a light's six that looks toward d (from the light), as the shadow pass drew them.
float LocalShadow(int i, vec3 d, float farPlane) {
  float row = uLocalShadowRow[i];
  if (row < 0.0) return 1.0;
  vec3 a = abs(d);
  float face, w;
  vec2 st;
  if (a.x >= a.y && a.x >= a.z) {
    w = a.x; face = d.x > 0.0 ? 0.0 : 1.0; st = vec2(d.x > 0.0 ? d.y : -d.y, d.z);
  } else if (a.y >= a.z) {
    w = a.y; face = d.y > 0.0 ? 2.0 : 3.0; st = vec2(d.y > 0.0 ? -d.x : d.x, d.z);
  } else {
    w = a.z; face = d.z > 0.0 ? 4.0 : 5.0; st = vec2(d.x, d.z > 0.0 ? d.y : -d.y);
  }
  float edge = uLocalShadowInfo.x * 0.5;
  st = clamp(st / w * 0.5 + 0.5, edge, 1.0 - edge);
  float n = uLocalShadowInfo.z, f = farPlane;
  float ref = 0.5 * ((f + n) / (f - n) - 2.0 * f * n / ((f - n) * w)) + 0.5;
  return texture(uLocalShadowMap, vec3((face + st.x) / 6.0, (row + st.y) * uLocalShadowInfo.w, ref));
}
#endif
)";

// Comes last, since it calls Material, SunShadow and LocalShadow. The Surface starts as opaque
// grey without emission, so a material need write only the fields it changes. Local light falls
// off as the square of the remaining reach: halfway out, (1 - 0.5) squared leaves 0.25.
// Full-target draws write the material's colour and opacity directly, without lighting, fog, tone
// curve or uFade.
const char* kFragmentMain = R"(
void main() {
  ScreenUV = gl_FragCoord.xy / uScreenSize;
  Time = uTime;
  SunDir = uSunDir;
  SunColor = uSunColor;
  Ambient = uAmbient;
#if PASS_DECAL
  // The surface already drawn at this pixel, back into the decal's box (a cube of 100).
  float depth = texture(uSceneDepth, ScreenUV).r;
  vec4 h = vInvViewProj * vec4(ScreenUV * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  ViewPos = h.xyz / h.w;
  vec3 local = (vDecalInv * vec4(ViewPos, 1.0)).xyz * (1.0 / 50.0);
  if (any(greaterThan(abs(local), vec3(1.0)))) discard;
  UV = vec2(local.y * 0.5 + 0.5, 0.5 - local.z * 0.5);
  Normal = normalize(cross(dFdx(ViewPos), dFdy(ViewPos)));
  if (dot(Normal, ViewPos) > 0.0) Normal = -Normal;
#else
  ViewPos = vPos;
  UV = vUV;
  // Two-sided: the side the camera sees. (Winding cannot tell: meshes come wound either way.)
  Normal = normalize(vNormal);
  if (dot(Normal, ViewPos) > 0.0) Normal = -Normal;
#endif
  WorldPos = ViewPos + uCameraPos;
  Surface s = Surface(vec3(0.6), 1.0, vec3(0.0));
  Material(s);
#if PASS_TARGET
  oColor = vec4(s.BaseColor + s.Emissive, s.Opacity);
#else
#if LIT
  vec3 light = uAmbient * (0.75 + 0.25 * Normal.z);
  float sunLit = max(dot(Normal, -uSunDir), 0.0), moonLit = max(dot(Normal, -uMoonDir), 0.0);
#if SUN_TAPS > 0
  if ((uShadowInfo.z < 0.5 ? sunLit : moonLit) > 0.0) {
    float shade = SunShadow(ViewPos, Normal);
    if (uShadowInfo.z < 0.5) sunLit *= shade; else moonLit *= shade;
  }
#endif
  light += uSunColor * sunLit + uMoonColor * moonLit;
#if NUM_LOCALS > 0
  for (int i = 0; i < NUM_LOCALS; ++i) {
    vec3 d = uLocalPos[i].xyz - ViewPos;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uLocalPos[i].w, 0.0, 1.0);
    fall *= fall;
    vec3 l = d / max(dist, 0.001);
    if (uLocalColor[i].w > -1.5) fall *= smoothstep(uLocalColor[i].w, uLocalColor[i].w + 0.08, dot(-l, uLocalDir[i]));
    float lit = fall * max(dot(Normal, l), 0.0);
#if LOCAL_SHADOWS
    if (lit > 0.0) {
      vec3 at = ViewPos + Normal * (2.0 + dist * 2.5 * uLocalShadowInfo.x);
      lit *= LocalShadow(i, at - uLocalPos[i].xyz, uLocalPos[i].w);
    }
#endif
    light += uLocalColor[i].rgb * lit;
  }
#endif
  vec3 color = s.BaseColor * light;
#else
  vec3 color = s.BaseColor;
#endif
  color += s.Emissive;
#if FOGGED
  float fog = 1.0 - exp(-uFogDensity * length(ViewPos));
  color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
#endif
  color = max(color, vec3(0.0));
  oColor = vec4(uLinearOut == 1 ? color : ToSrgb(Filmic(color * uExposure)), s.Opacity * uFade);
#endif
})";

// Must follow the order of MaterialUniform entry by entry, because Get stores the location of name
// u in Loc[u]. Two swapped names would still compile, but values would then go to the wrong
// uniforms.
const char* const kUniformNames[kNumMaterialUniforms] = {
    "uViewProj",     "uRow0",          "uRow1",       "uRow2",           "uInstanced",      "uInstanceOrigin",
    "uInstanceCull", "uInstanceCount", "uTile",       "uCameraPos",      "uTime",           "uScreenSize",
    "uClipPlane",    "uLinearOut",     "uFade",       "uSunDir",         "uSunColor",       "uMoonDir",
    "uMoonColor",    "uAmbient",       "uFogColor",   "uFogDensity",     "uLocalPos",       "uLocalColor",
    "uLocalDir",     "uNoise",         "uSceneDepth", "uExposure",       "uSunShadowMap",   "uShadowMats",
    "uShadowSplits", "uShadowInfo",    "uShadowBias", "uLocalShadowMap", "uLocalShadowRow", "uLocalShadowInfo",
    "uCloudNoise"};

// Lit programs are compiled for these light counts; a draw takes the smallest that holds its lights
// (a loop over a uniform count costs far more per pixel on software GL than an unrolled one).
constexpr std::array<int, 5> kLocalVariants = {0, 1, 2, 4, 8};

// Returns the shader object even when compilation fails; failure shows only in error, and the
// caller deletes the object either way. On success error is left as it was, and a second failing
// stage replaces the log of the first.
GLuint CompileStage(GLenum type, const std::string& source, std::string& error) {
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    error = log;
  }
  return s;
}

}  // namespace

// The error string must be empty on entry, because it doubles as the test that both stages
// compiled: leftover text would skip linking and return 0. The caller owns the returned program.
GLuint GLLinkProgram(const std::string& vs, const std::string& fs, std::string& error) {
  const GLuint v = CompileStage(GL_VERTEX_SHADER, vs, error);
  const GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, error);
  GLuint p = 0;
  if (error.empty()) {
    p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
      char log[2048] = {0};
      glGetProgramInfoLog(p, sizeof(log), nullptr, log);
      error = std::string("link: ") + log;
      // The failed program is released here, so callers need only test for 0.
      glDeleteProgram(p);
      p = 0;
    }
  }
  // Shaders attached to a linked program are only marked for deletion and go when the program
  // does; after a failed compile they are freed at once.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

namespace {

// The "p" uniforms of a linked program with the values their initialisers gave.
void FindParameters(MaterialProgram& prog) {
  // Counts only the uniforms the linker kept, so a parameter that is declared but has no effect on
  // the output gets no slot.
  GLint count = 0;
  glGetProgramiv(prog.Id, GL_ACTIVE_UNIFORMS, &count);
  // Samplers take consecutive units in the order GL lists them: the first gets 5, the second 6.
  int unit = kFirstMaterialUnit;
  // The glUniform calls below write to the current program, so it must be bound first; it stays
  // bound on return.
  glUseProgram(prog.Id);
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {0};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog.Id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
    // The prefix separates material parameters from the shared "u" uniforms; a bare "p" would
    // leave an empty name.
    if (name[0] != 'p' || std::strlen(name) < 2) continue;
    // These are the types a slot can describe: up to four floats in Default, or a texture unit.
    if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_SAMPLER_2D) continue;
    MaterialParameterSlot slot;
    slot.Name = name + 1;
    slot.GlType = type;
    slot.Location = glGetUniformLocation(prog.Id, name);
    if (type == GL_SAMPLER_2D) {
      slot.Unit = unit++;
      glUniform1i(slot.Location, slot.Unit);
    } else {
      // Must be read before any draw sets the uniform, while the program still holds its initial
      // values. A float fills Default[0] alone, a vec4 all four.
      glGetUniformfv(prog.Id, slot.Location, slot.Default);
    }
    prog.Parameters.push_back(std::move(slot));
  }
  // A sampler's "Set" flag belongs to the sampler, not to the material's scalars.
  for (MaterialParameterSlot& sampler : prog.Parameters) {
    // Needs its own loop after the names are complete: a sampler pMask looks up pMaskSet, and gets
    // -1 when the shader has no such active uniform.
    if (sampler.GlType == GL_SAMPLER_2D)
      sampler.SetLocation = glGetUniformLocation(prog.Id, ("p" + sampler.Name + "Set").c_str());
  }
  // The flags leave the list so that code walking Parameters does not take "MaskSet" for a scalar
  // of the material.
  std::erase_if(prog.Parameters, [&](const MaterialParameterSlot& slot) {
    // Matched by location. The test for 0 or more matters because a sampler without a flag has
    // SetLocation -1, which would otherwise match a float whose location is also -1.
    return slot.GlType == GL_FLOAT && std::any_of(prog.Parameters.begin(), prog.Parameters.end(), [&](const auto& s) {
             return s.GlType == GL_SAMPLER_2D && s.SetLocation == slot.Location && slot.Location >= 0;
           });
  });
  // Units are fixed, so they are set once per program. Left at GL's initial 0, the shadow samplers
  // would share a unit with ordinary ones, which makes a draw invalid. Uniforms the linker dropped
  // have location -1, which glUniform ignores.
  glUniform1i(prog.Loc[uNoise], kNoiseUnit);
  glUniform1i(prog.Loc[uCloudNoise], kCloudNoiseUnit);
  glUniform1i(prog.Loc[uSceneDepth], kSceneDepthUnit);
  glUniform1i(prog.Loc[uSunShadowMap], kSunShadowUnit);
  glUniform1i(prog.Loc[uLocalShadowMap], kLocalShadowUnit);
  glUniform1f(prog.Loc[uExposure], 1);
  // Gives a clip distance of 1 at every point, so nothing is cut until a real plane is set.
  glUniform4f(prog.Loc[uClipPlane], 0, 0, 0, 1);
  // A square wide enough to hold any scene; GL's initial zeros would keep only points where x and
  // y are both 0.
  glUniform4f(prog.Loc[uTile], -1e9f, -1e9f, 1e9f, 1e9f);
  glUniform1f(prog.Loc[uFade], 1);
}

}  // namespace

// Entries that failed to build hold Id 0 and are skipped. The GL context has to be current when
// this runs.
GLMaterialPrograms::~GLMaterialPrograms() {
  for (auto& [key, prog] : Programs) {
    if (prog.Id != 0) glDeleteProgram(prog.Id);
  }
}

// Relies on kLocalVariants being in ascending order; the last entry is 8.
int GLMaterialPrograms::MaxLocals() { return kLocalVariants.back(); }

// The first entry that fits is the smallest, as the list ascends: 3 lights give 4 and 5 give 8.
// More than 8 also gives 8, so a caller must not upload more lights than the variant holds.
int GLMaterialPrograms::VariantFor(int numLocals) {
  for (const int v : kLocalVariants) {
    if (v >= numLocals) return v;
  }
  return kLocalVariants.back();
}

// Options that cannot change the generated source are reset before the lookup, so equivalent
// requests share one program. The returned pointer stays valid as long as this object lives, since
// map nodes do not move and none are erased. The key holds the shader's address, so a
// MaterialShader must keep its address while its programs are in use.
MaterialProgram* GLMaterialPrograms::Get(const MaterialShader& shader, MaterialPass pass, int numLocals,
                                         ShadowVariant shadows) {
  // The depth pass has one program for every material: it writes nothing but depth.
  const bool depthOnly = pass == MaterialPass::Depth;
  const bool lit = shader.bLit && pass != MaterialPass::FullTarget && !depthOnly;
  const int locals = lit ? VariantFor(numLocals) : 0;
  // Without lighting no shadow code is compiled, so requests with 4 and 9 taps fold into one key.
  if (!lit) shadows = {};
  if (locals == 0) shadows.bLocal = false;
  // The null shader lets every material's depth request find the same entry.
  const Key key{depthOnly ? nullptr : &shader, pass, locals, shadows};
  auto it = Programs.find(key);
  // An entry with Id 0 is an earlier failure: null again, without another compile or log line.
  if (it != Programs.end()) return it->second.Id != 0 ? &it->second : nullptr;
  // Inserted before the build, so that a failure leaves its mark for the check above.
  MaterialProgram& prog = Programs[key];
  prog.NumLocals = locals;
  prog.bLit = lit;
  // GLSL wants #version ahead of everything but comments and white space, so the shader text
  // follows these defines and carries no version itself.
  std::string defines = "#version 330 core\n";
  defines += std::string("#define LIT ") + (lit ? "1" : "0") + "\n";
  defines += "#define NUM_LOCALS " + std::to_string(locals) + "\n";
  defines += std::string("#define PASS_DECAL ") + (pass == MaterialPass::Decal ? "1" : "0") + "\n";
  defines += std::string("#define PASS_TARGET ") + (pass == MaterialPass::FullTarget ? "1" : "0") + "\n";
  defines += std::string("#define FOGGED ") + (shader.bFog && !depthOnly ? "1" : "0") + "\n";
  // The shader compares with >= 9 and >= 4, so a count in between takes the next lower filter: 5
  // would compile the four-tap one.
  defines += "#define SUN_TAPS " + std::to_string(shadows.SunTaps) + "\n";
  defines += std::string("#define LOCAL_SHADOWS ") + (shadows.bLocal ? "1" : "0") + "\n";
  // GLSL needs names declared before use, which fixes this order: inputs and globals, helpers, the
  // material's function, then main, which calls it.
  const std::string fragment = depthOnly ? defines + "out vec4 oColor;\nvoid main() { oColor = vec4(0.0); }\n"
                                         : defines + kFragmentHead + GLToneCurveSource() + GLSkyCloudSource() +
                                               kShadowFunctions + shader.Source + kFragmentMain;
  std::string error;
  prog.Id = GLLinkProgram(defines + kVertex, fragment, error);
  if (prog.Id == 0) {
    Log::Error("material shader '%s' does not compile: %s", depthOnly ? "depth" : shader.Name, error.c_str());
    return nullptr;
  }
  // Uniforms a variant does not use get -1, so the renderer can set them all without asking which
  // variant it holds.
  for (int u = 0; u < kNumMaterialUniforms; ++u) prog.Loc[u] = glGetUniformLocation(prog.Id, kUniformNames[u]);
  // Depth has no material parameters to find. Skipping FindParameters also skips its defaults, so
  // uTile and uClipPlane stay at GL's initial zeros until the caller sets them.
  if (depthOnly) return &prog;
  FindParameters(prog);
  // Reached once per variant built, and not for depth programs or failures.
  RHIMarkShaderCompiled(shader.Name);
  return &prog;
}

// Covers surfaces with no local light and, for lit shaders, with one, both without shadow code.
// Other light counts, passes and shadow options still compile at their first use. Failures are
// logged by Get and otherwise ignored here.
void GLMaterialPrograms::Warm(const MaterialShader& shader) {
  Get(shader, MaterialPass::Surface, 0);
  if (shader.bLit) Get(shader, MaterialPass::Surface, 1);
}

// True as soon as one variant has linked, even if the one a draw needs is not built yet. Depth
// programs do not count, as their key has no shader.
bool GLMaterialPrograms::IsCompiled(const MaterialShader& shader) const {
  for (const auto& [key, prog] : Programs) {
    if (key.Shader == &shader && prog.Id != 0) return true;
  }
  return false;
}
