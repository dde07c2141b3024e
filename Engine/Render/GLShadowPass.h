// Shadows. The sun (or, by night, the moon) renders the depth of every
// shadow-casting mesh from its side, fitted to the view in one to three
// cascades side by side in one map; local lights render the depth around them
// into six faces each, kept from frame to frame while nothing near them moves.
// The lit material programs read both through the uniforms set here.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "Core/Math/Vector.h"
#include "Render/GLMaterialPrograms.h"
#include "Render/GLRenderer.h"

struct MaterialProgram;

// What a shadow quality level (0 Low to 3 Epic, above counts as Epic) does.
struct ShadowSettings {
  int Cascades = 0;       // 0: no shadows at all
  int MapSize = 0;        // texels on a side of each cascade
  int Taps = 1;           // filtered reads per pixel: 1, 4 or 9 (each a bilinear comparison)
  float Distance = 0;     // cm of view covered by the cascades
  int LocalLights = 0;    // local lights that cast shadows, nearest first
  int LocalFaceSize = 0;  // texels on a side of each of their six faces
};
ShadowSettings ShadowSettingsFor(int quality);

// The shadows one scene pass reads.
struct ShadowFrame {
  int Cascades = 0;
  int Taps = 1;
  int Caster = 0;              // 0 the sun, 1 the moon
  float Texel = 0;             // one texel of the sun's map in its coordinates
  float Matrices[3][16] = {};  // camera-relative position to map coordinates and depth
  float Splits[4] = {};        // view distance where each cascade ends
  float NormalBias[4] = {};    // cm along the normal, per cascade
  uint32_t SunMap = 0;
  uint32_t LocalMap = 0;
  float LocalTexel[4] = {};      // 1 / width, 1 / height, near plane, 0
  std::vector<float> LocalTile;  // per entry of the lighting's locals: row in the map, or -1
};

class GLShadowPass {
 public:
  GLShadowPass() = default;
  ~GLShadowPass();
  GLShadowPass(const GLShadowPass&) = delete;
  GLShadowPass& operator=(const GLShadowPass&) = delete;

  // Renders what this view needs into the maps (leaving the caller to bind its frame buffer).
  const ShadowFrame& Render(GLRenderer::Impl& d, const SceneView& view, double aspect, const SceneLighting& lighting,
                            const std::vector<MeshDraw>& draws, int quality);
  // Sets a lit program's shadow uniforms and binds the maps on their units.
  static void Bind(const MaterialProgram& prog, const ShadowFrame& frame);
  // The shadow code the lit programs of a frame with these maps need.
  static ShadowVariant VariantOf(const ShadowFrame& frame);
  // Per local light of a draw, its row in the local map (or -1), for the program's array.
  static void BindLocals(const MaterialProgram& prog, const ShadowFrame& frame, const std::vector<size_t>& reaching);

  // Triangles the maps drew in the last frame.
  uint64_t GetTriangles() const { return Triangles; }
  uint64_t GetDrawCalls() const { return DrawCalls; }

 private:
  bool Compile();
  void EnsureSunMap(int size, int cascades);
  void EnsureLocalMap(int faceSize, int lights);
  void DrawCasters(GLRenderer::Impl& d, const std::vector<const MeshDraw*>& casters, const Vector& origin,
                   const float viewProj[16]);
  void RenderSun(GLRenderer::Impl& d, const SceneView& view, double aspect, const SceneLighting& lighting,
                 const std::vector<MeshDraw>& draws, const ShadowSettings& s);
  void RenderLocals(GLRenderer::Impl& d, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                    const ShadowSettings& s, const Vector& eye);

  ShadowFrame Frame;
  uint32_t DepthProgram = 0;
  int LocViewProj = -1, LocRow0 = -1, LocRow1 = -1, LocRow2 = -1, LocInstanced = -1, LocInstanceOrigin = -1;
  bool bTriedCompile = false;
  // The map the lit programs read, and beside it the same cascades with only the casters that
  // stood still (a swinging seat is drawn over a copy of those each frame, not the whole hill).
  uint32_t SunTex = 0, SunFbo = 0;
  uint32_t StillTex = 0, StillFbo = 0;
  int SunW = 0, SunH = 0;
  // What each cascade of the sun's map holds: the light's axes, the world place it covers and
  // what cast into it.
  struct Cascade {
    bool bValid = false;
    Vector X, Y, Z;
    double Wx = 0, Wy = 0, Wz = 0, R = 0;
    uint64_t Hash = 0;  // of the casters that stood still
    int Size = 0, Cascades = 0;
    bool bMovers = false;             // the read map holds casters that moved, over the still ones
    int MoverRect[4] = {0, 0, 0, 0};  // texels of the cascade they cover: x0, y0, x1, y1
  };
  Cascade Cascades[3];
  uint32_t LocalTex = 0, LocalFbo = 0;
  int LocalFace = 0, LocalRows = 0;
  // What each row of the local map holds: the light and what was near it when it was drawn.
  struct LocalRow {
    Vector Position;
    float Radius = -1;
    uint64_t CasterHash = 0;
    uint64_t LastUsed = 0;
  };
  std::vector<LocalRow> Rows;
  uint64_t FrameCount = 0;
  uint64_t Triangles = 0;
  uint64_t DrawCalls = 0;
  // Each caster as it stood last frame and this one; one that is new or moved is a mover.
  std::unordered_set<uint64_t> LastCasters, TheseCasters;
};
