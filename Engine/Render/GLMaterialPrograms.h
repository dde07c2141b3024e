// GL programs for the material shaders: each library shader wrapped for a
// pass (surfaces in the scene, decals projected onto them, full-target draws
// into render targets) and a number of local lights, compiled when first
// asked for, with the shader's parameters found by reflection.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Core/Math/Color.h"

struct MaterialShader;

// Depth: the surfaces' depth alone, the same program for every material.
enum class MaterialPass : uint8_t { Surface, Decal, FullTarget, Depth };

// The uniforms every material program has, looked up once when it is linked.
enum MaterialUniform {
  uViewProj,
  uRow0,
  uRow1,
  uRow2,
  uInstanced,
  uInstanceOrigin,
  uInstanceCull,
  uInstanceCount,
  uTile,
  uCameraPos,
  uTime,
  uScreenSize,
  uClipPlane,
  uLinearOut,
  uFade,
  uSunDir,
  uSunColor,
  uMoonDir,
  uMoonColor,
  uAmbient,
  uFogColor,
  uFogDensity,
  uLocalPos,
  uLocalColor,
  uLocalDir,
  uNoise,
  uSceneDepth,
  uExposure,
  uSunShadowMap,
  uShadowMats,
  uShadowSplits,
  uShadowInfo,
  uShadowBias,
  uLocalShadowMap,
  uLocalShadowRow,
  uLocalShadowInfo,
  uCloudNoise,
  kNumMaterialUniforms
};

// One parameter uniform ("p" + the material parameter's name).
struct MaterialParameterSlot {
  std::string Name;  // without the "p"
  uint32_t GlType = 0;
  int32_t Location = -1;
  float Default[4] = {0, 0, 0, 0};
  int32_t Unit = -1;  // samplers: the texture unit they read
  // Samplers: the float "p" + name + "Set" when the shader declares one; the renderer sets it
  // to 1 when the material gives the texture, so a shader can skip sampling white.
  int32_t SetLocation = -1;
};

struct MaterialProgram {
  uint32_t Id = 0;
  int NumLocals = 0;
  bool bLit = true;
  int32_t Loc[kNumMaterialUniforms] = {};
  std::vector<MaterialParameterSlot> Parameters;
  // The pass whose shared uniforms this program holds now (the renderer's count).
  uint64_t PassSerial = 0;
};

// Texture units the passes use themselves; material textures start after them.
constexpr int kNoiseUnit = 0;
constexpr int kSceneDepthUnit = 1;
constexpr int kSunShadowUnit = 2;
constexpr int kLocalShadowUnit = 3;
constexpr int kCloudNoiseUnit = 4;
constexpr int kFirstMaterialUnit = 5;

// What a lit program's shadow code is compiled for: the filter taps of the sun's (or
// moon's) map, 0 without one, and whether the frame has a map of local lights' faces. Code
// a frame cannot use is left out of its programs, as software GL runs both sides of every
// branch.
struct ShadowVariant {
  int SunTaps = 0;  // 0, 1, 4 or 9
  bool bLocal = false;
  auto operator<=>(const ShadowVariant&) const = default;
};

// Compiles and links a vertex and fragment shader; 0 and the driver's log in error on failure.
uint32_t GLLinkProgram(const std::string& vs, const std::string& fs, std::string& error);

class GLMaterialPrograms {
 public:
  GLMaterialPrograms() = default;
  ~GLMaterialPrograms();
  GLMaterialPrograms(const GLMaterialPrograms&) = delete;
  GLMaterialPrograms& operator=(const GLMaterialPrograms&) = delete;

  // The program for a shader in a pass with room for numLocals lights (rounded up to a
  // compiled variant); null when it does not compile (the reason is logged once).
  MaterialProgram* Get(const MaterialShader& shader, MaterialPass pass, int numLocals, ShadowVariant shadows = {});
  // The largest number of local lights one draw takes.
  static int MaxLocals();
  // The light-count variant a draw with that many lights uses.
  static int VariantFor(int numLocals);
  // Compiles the programs of the common passes ahead of their first use.
  void Warm(const MaterialShader& shader);
  bool IsCompiled(const MaterialShader& shader) const;

 private:
  struct Key {
    const MaterialShader* Shader;
    MaterialPass Pass;
    int NumLocals;
    ShadowVariant Shadows;
    auto operator<=>(const Key&) const = default;
  };
  std::map<Key, MaterialProgram> Programs;
};
