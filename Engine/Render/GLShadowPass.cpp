// Shadow maps: fitting the sun's cascades to the view (stable as the camera
// turns and moves, snapped to whole texels of the world), culling casters per
// cascade, and the six faces around each shadowed local light, redrawn only
// when the light or what stands near it has changed.
#include "Render/GLShadowPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>

#include "Core/Misc/Log.h"
#include "Render/GLMaterialPrograms.h"
#include "Render/GLRendererImpl.h"
#include "Render/Material.h"
#include "Render/MaterialInterface.h"
#include "Render/StaticMesh.h"
#include "Render/ViewFrustum.h"

namespace {

// Depth-only vertex shader for the sun's cascades and the local faces alike. The rows are a 3x4
// affine matrix, one dot product per output axis. Instanced rows are relative to their set's
// origin, so uInstanceOrigin is added to bring them into the space uViewProj expects, while the
// single-mesh rows arrive already shifted on the CPU.
const char* kDepthVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=3) in vec4 iRow0;
layout(location=4) in vec4 iRow1;
layout(location=5) in vec4 iRow2;
uniform mat4 uViewProj;
uniform vec4 uRow0; uniform vec4 uRow1; uniform vec4 uRow2;
uniform int uInstanced;
uniform vec3 uInstanceOrigin;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 w = uInstanced == 1 ? vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p)) + uInstanceOrigin
                           : vec3(dot(uRow0, p), dot(uRow1, p), dot(uRow2, p));
  gl_Position = uViewProj * vec4(w, 1.0);
})";

// Writes no colour: the frame buffers have only a depth attachment, and the rasteriser's own depth
// is all the maps keep.
const char* kDepthFS = R"(#version 330 core
void main() {})";

// The faces around a local light: forward, right, up. The lit programs pick the same faces.
const Vector kFaces[6][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
};
// Near plane of each face. Lights with a radius of no more than twice this get no map, which keeps
// the divisor f - n in the face matrix well above zero, and the lit programs receive the same
// value in LocalTexel[2].
constexpr float kLocalNear = 10.0f;
// How far toward the sun casters are still taken beyond the cascade's own sphere (a hill
// or a roof between the sun and the view).
constexpr double kSunReach = 40000.0;

// The gate in front of DrawCasters, which dereferences draw->Mesh unchecked. Both passes in
// RenderSun must use the same test, so that a moved flag exists for exactly the draws that are
// later culled.
bool CastsFrom(const MeshDraw& draw) {
  return draw.bCastShadow && !draw.bDecal && draw.Mesh != nullptr && !draw.Mesh->Indices.empty() &&
         (draw.Instances == nullptr || !draw.Instances->empty());
}

// A section whose material index is out of range, or whose material or base material is null,
// counts as opaque and casts. Blend modes other than Opaque and Masked cast nothing.
bool OpaqueSection(const MeshDraw& draw, int32_t materialIndex) {
  if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= draw.Materials.size()) return true;
  MaterialInterface* m = draw.Materials[static_cast<size_t>(materialIndex)];
  const Material* base = m != nullptr ? m->GetBaseMaterial() : nullptr;
  return base == nullptr || base->Blend == BlendMode::Opaque || base->Blend == BlendMode::Masked;
}

// Order matters: the same values mixed in another sequence give another hash, so a list of casters
// that is merely reordered also counts as changed.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

}  // namespace

// Quality is clamped, so -1 acts as 0 and 7 as 3. No level may ask for more than three cascades,
// because kSplits in RenderSun has three rows and Bind uploads three matrices.
ShadowSettings ShadowSettingsFor(int quality) {
  switch (std::clamp(quality, 0, 3)) {
    case 0:
      return {};
    case 1:
      return {1, 1024, 1, 3500.0f, 3, 128};
    case 2:
      return {2, 1024, 1, 6000.0f, 6, 192};
    default:
      return {3, 2048, 9, 10000.0f, 8, 256};
  }
}

// Needs the GL context current if anything was made. The zero checks mean that a pass that never
// rendered makes no GL call at all.
GLShadowPass::~GLShadowPass() {
  if (DepthProgram != 0) glDeleteProgram(DepthProgram);
  for (GLuint t : {SunTex, StillTex, LocalTex}) {
    if (t != 0) glDeleteTextures(1, &t);
  }
  for (GLuint f : {SunFbo, StillFbo, LocalFbo}) {
    if (f != 0) glDeleteFramebuffers(1, &f);
  }
}

// Tries once and remembers the outcome: after a failure, later frames get false straight away
// instead of recompiling and logging the same error again.
bool GLShadowPass::Compile() {
  if (bTriedCompile) return DepthProgram != 0;
  bTriedCompile = true;
  std::string error;
  DepthProgram = GLLinkProgram(kDepthVS, kDepthFS, error);
  if (DepthProgram == 0) {
    Log::Error("shadow depth shader does not compile: %s", error.c_str());
    return false;
  }
  LocViewProj = glGetUniformLocation(DepthProgram, "uViewProj");
  LocRow0 = glGetUniformLocation(DepthProgram, "uRow0");
  LocRow1 = glGetUniformLocation(DepthProgram, "uRow1");
  LocRow2 = glGetUniformLocation(DepthProgram, "uRow2");
  LocInstanced = glGetUniformLocation(DepthProgram, "uInstanced");
  LocInstanceOrigin = glGetUniformLocation(DepthProgram, "uInstanceOrigin");
  return true;
}

namespace {

// A depth texture that filters its comparisons, on a frame buffer of its own.
void MakeDepthMap(GLuint& tex, GLuint& fbo, int width, int height) {
  // Names are made once and kept. A later call with another size only respecifies the storage
  // below, so the frame buffer keeps pointing at the same texture.
  if (tex == 0) {
    glGenTextures(1, &tex);
    glGenFramebuffers(1, &fbo);
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns whether the reference depth is at or before the
  // stored one, and the linear filter blends neighbouring results instead of neighbouring depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  // There is no colour attachment, so the draw and read buffers must be none for a GL 3.3 frame
  // buffer to be complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

}  // namespace

// The cascades lie side by side: three of 2048 make a map 6144 wide and 2048 high. The still map
// and the read map share one size and format, which the depth blit between them relies on.
void GLShadowPass::EnsureSunMap(int size, int cascades) {
  if (SunTex != 0 && SunW == size * cascades && SunH == size) return;
  SunW = size * cascades;
  SunH = size;
  MakeDepthMap(SunTex, SunFbo, SunW, SunH);
  MakeDepthMap(StillTex, StillFbo, SunW, SunH);
  // New storage has undefined contents, so each cascade has to be drawn afresh, even where its
  // position and casters are unchanged.
  for (Cascade& c : Cascades) c.bValid = false;
}

// One row per light and one column per face: 8 lights with faces of 256 give 1536 by 2048.
// Resizing forgets which light each row held, since the old depths are lost.
void GLShadowPass::EnsureLocalMap(int faceSize, int lights) {
  if (LocalTex != 0 && LocalFace == faceSize && LocalRows == lights) return;
  LocalFace = faceSize;
  LocalRows = lights;
  MakeDepthMap(LocalTex, LocalFbo, faceSize * 6, faceSize * lights);
  Rows.assign(static_cast<size_t>(lights), LocalRow{});
}

// Expects the depth program in use and the frame buffer, viewport and scissor already set.
// Positions are made relative to origin in double precision before the cast to float, so viewProj
// must be built for that same origin: the eye for the sun, the light itself for local faces.
void GLShadowPass::DrawCasters(GLRenderer::Impl& d, const std::vector<const MeshDraw*>& casters, const Vector& origin,
                               const float viewProj[16]) {
  glUniformMatrix4fv(LocViewProj, 1, GL_FALSE, viewProj);
  for (const MeshDraw* draw : casters) {
    const StaticMesh& mesh = *draw->Mesh;
    GpuMesh& g = d.MeshFor(mesh);
    glBindVertexArray(g.Vao);
    size_t count = 1;
    if (draw->Instances != nullptr) {
      // The set's own buffer, relative to its origin.
      glBindBuffer(GL_ARRAY_BUFFER, d.InstancesFor(*draw->Instances));
      // An attribute pointer captures the array buffer bound when it is set, and the mesh's vertex
      // array may last have pointed at another set. The three rows are therefore aimed at this
      // set's buffer on each draw: a stride of 48 bytes, with offsets 0, 16 and 32.
      for (GLuint k = 0; k < 3; ++k) {
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                              reinterpret_cast<void*>(k * 4 * sizeof(float)));
      }
      const Vector o = draw->Instances->Origin - origin;
      glUniform3f(LocInstanceOrigin, float(o.X), float(o.Y), float(o.Z));
      count = draw->Instances->size();
      glUniform1i(LocInstanced, 1);
    } else {
      // Matrix is row-major, with the translation in elements 3, 7 and 11. Only those depend on
      // the origin.
      const double* m = draw->Matrix;
      glUniform1i(LocInstanced, 0);
      glUniform4f(LocRow0, float(m[0]), float(m[1]), float(m[2]), float(m[3] - origin.X));
      glUniform4f(LocRow1, float(m[4]), float(m[5]), float(m[6]), float(m[7] - origin.Y));
      glUniform4f(LocRow2, float(m[8]), float(m[9]), float(m[10]), float(m[11] - origin.Z));
    }
    // A mesh without sections still takes one turn of the loop, as a single section spanning its
    // whole index list.
    const size_t sections = std::max<size_t>(mesh.Sections.size(), 1);
    for (size_t s = 0; s < sections; ++s) {
      const StaticMeshSection sec = mesh.Sections.empty()
                                        ? StaticMeshSection{0, static_cast<uint32_t>(mesh.Indices.size() / 3), 0}
                                        : mesh.Sections[s];
      if (!OpaqueSection(*draw, sec.MaterialIndex)) continue;
      const auto n = static_cast<GLsizei>(sec.NumTriangles * 3);
      // GL wants a byte offset into the index buffer: a first index of 300 becomes 1200.
      const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(sec.FirstIndex) * sizeof(uint32_t));
      if (draw->Instances != nullptr) {
        glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(count));
      } else {
        glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, offset);
      }
      Triangles += sec.NumTriangles * count;
      ++DrawCalls;
    }
  }
}

namespace {

// What a caster looks like to a map: its mesh, where it stands and how many instances it has.
uint64_t HashCaster(uint64_t h, const MeshDraw& draw) {
  // The matrix enters as raw bits, so the smallest change of position, turn or scale gives a
  // different hash, with no tolerance.
  h = Mix(h, reinterpret_cast<uintptr_t>(draw.Mesh));
  for (const double v : draw.Matrix) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    h = Mix(h, bits);
  }
  return draw.Instances != nullptr ? Mix(h, draw.Instances->size()) : h;
}

// Hashes that are compared with each other must start from this same value.
constexpr uint64_t kHashStart = 1469598103934665603ull;

// The texels of a cascade (size on a side) that the casters' bounds cover, a couple wider,
// through the cascade's matrix on eye-relative positions; the whole cascade for a caster
// without bounds.
void CoveredTexels(const std::vector<const MeshDraw*>& casters, const Vector& eye, const float vp[16], int size,
                   int rect[4]) {
  // Starts inverted, so the first corner sets both ends.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const MeshDraw* draw : casters) {
    // One caster without bounds could be anywhere, so the range becomes the full -1 to 1 and the
    // others need no look.
    if (!draw->Bounds.IsValid) {
      lo[0] = lo[1] = -1;
      hi[0] = hi[1] = 1;
      break;
    }
    for (int c = 0; c < 8; ++c) {
      const Box& b = draw->Bounds;
      const Vector p =
          Vector((c & 1) != 0 ? b.Max.X : b.Min.X, (c & 2) != 0 ? b.Max.Y : b.Min.Y, (c & 4) != 0 ? b.Max.Z : b.Min.Z) -
          eye;
      for (int a = 0; a < 2; ++a) {
        // Only the x and y rows are needed. A cascade's projection is orthographic with w fixed at
        // 1, so there is no divide.
        const double ndc = vp[a] * p.X + vp[4 + a] * p.Y + vp[8 + a] * p.Z + vp[12 + a];
        lo[a] = std::min(lo[a], ndc);
        hi[a] = std::max(hi[a], ndc);
      }
    }
  }
  // Without casters the rectangle is empty. Otherwise it is left, bottom, right, top within the
  // cascade.
  std::fill(rect, rect + 4, 0);
  if (casters.empty()) return;
  // Clamped while still a double: bounds far off the map would overflow an int.
  const double n = size;
  const auto texel = [n](double ndc) { return std::clamp((ndc + 1) * 0.5 * n, 0.0, n); };
  for (int a = 0; a < 2; ++a) {
    // Rounded outward with two texels to spare: at size 1024, -0.5 to 0.25 covers texels 256 to
    // 640 and is stored as 254 to 642.
    rect[a] = static_cast<int>(std::max(std::floor(texel(lo[a])) - 2, 0.0));
    rect[a + 2] = static_cast<int>(std::min(std::ceil(texel(hi[a])) + 2, n));
  }
}

}  // namespace

// Fits each cascade, then keeps two maps: StillTex holds only casters that did not move, and
// SunTex holds those plus the movers. The costly still map is redrawn only when its fit or its
// casters change. An early return leaves Frame.Cascades at the 0 set by Render, which tells the
// lit programs there is no sun shadow.
void GLShadowPass::RenderSun(GLRenderer::Impl& d, const SceneView& view, double aspect, const SceneLighting& lighting,
                             const std::vector<MeshDraw>& draws, const ShadowSettings& s) {
  const auto power = [](const LinearColor& c) { return std::max({c.R, c.G, c.B}); };
  const float sun = power(lighting.SunColor), moon = power(lighting.MoonColor);
  // 0 is the sun and 1 the moon, whichever has the brighter strongest channel. A tie goes to the
  // sun.
  Frame.Caster = sun >= moon ? 0 : 1;
  const Vector travel = (Frame.Caster == 0 ? lighting.SunDirection : lighting.MoonDirection).GetSafeNormal();
  // Light from below the horizon lights nothing the maps could shadow.
  if (s.Cascades == 0 || std::max(sun, moon) <= 0.001f || travel.Z > -0.01) return;
  EnsureSunMap(s.MapSize, s.Cascades);
  const ViewFrustum frustum(view.Location, view.Rotation, view.FOV, aspect, view.NearClip, view.FarClip);
  // FOV is the full horizontal angle in degrees, hence 360 for the half angle: 90 gives tanH = 1,
  // and an aspect of 1.6 then gives tanV = 0.625.
  const double tanH = std::tan(view.FOV * 3.14159265358979 / 360.0), tanV = tanH / aspect;
  // Far end of each cascade as a fraction of the distance, one row per cascade count. With three
  // cascades over 10000 units the slices end at 1200, 3500 and 10000.
  static const double kSplits[3][3] = {{1.0, 0, 0}, {0.3, 1.0, 0}, {0.12, 0.35, 1.0}};
  const double distance = std::min<double>(s.Distance, view.FarClip);
  const Vector eye = view.Location;

  // Which casters moved since the last frame.
  TheseCasters.clear();
  // A caster counts as moved when its hash was not seen last time, which includes one that has
  // just appeared. Once it rests for a frame it joins the still casters, which changes their hash
  // and redraws the still map once.
  std::vector<uint8_t> moved(draws.size(), 0);
  for (size_t j = 0; j < draws.size(); ++j) {
    if (!CastsFrom(draws[j])) continue;
    const uint64_t h = HashCaster(kHashStart, draws[j]);
    TheseCasters.insert(h);
    moved[j] = LastCasters.count(h) == 0 ? 1 : 0;
  }
  // Swapping keeps this frame's set for the next comparison and hands the old one back for reuse.
  std::swap(LastCasters, TheseCasters);
  // glClear ignores the viewport, so without the scissor clearing one cascade would wipe its
  // neighbours.
  glEnable(GL_SCISSOR_TEST);
  std::vector<const MeshDraw*> casters, movers;
  for (int i = 0; i < s.Cascades; ++i) {
    Cascade& k = Cascades[static_cast<size_t>(i)];
    // The light's axes stay until it has turned a tenth of a degree, so a slow sun does not
    // redraw the map every frame.
    const Vector toLight = -travel;
    if (!k.bValid || Vector::Dot(k.Z, toLight) < 0.9999985) {
      // The test for an unchanged map further down does not compare axes, so turning them has to
      // invalidate the cascade here.
      k.bValid = false;
      k.Z = toLight;
      // The helper axis switches when the light is almost vertical, because a cross product with a
      // nearly parallel vector would be close to zero and give no dependable direction.
      k.X = Vector::Cross(std::abs(k.Z.Z) > 0.99 ? Vector(1, 0, 0) : Vector(0, 0, 1), k.Z).GetSafeNormal();
      k.Y = Vector::Cross(k.Z, k.X);
    }
    // Each slice begins where the one before it ended, and the first begins at the near clip.
    const double n0 = i == 0 ? view.NearClip : distance * kSplits[s.Cascades - 1][i - 1];
    const double f0 = distance * kSplits[s.Cascades - 1][i];
    Vector corners[8];
    Vector centre = Vector::ZeroVector;
    for (int c = 0; c < 8; ++c) {
      const double z = (c & 4) != 0 ? f0 : n0;
      // The bits of c pick near or far, left or right, and down or up. Corners are relative to the
      // eye, so the eye's position is added only when snapping to the world.
      corners[c] = frustum.Forward * z + frustum.Right * (((c & 1) != 0 ? 1 : -1) * z * tanH) +
                   frustum.Up * (((c & 2) != 0 ? 1 : -1) * z * tanV);
      centre += corners[c] / 8.0;
    }
    double fit = 0;
    // A sphere around the slice has the same radius whichever way the camera turns, so turning
    // alone does not resize the map.
    for (const Vector& c : corners) fit = std::max(fit, (c - centre).Size());
    // The map covers a fifth more than the view's slice and moves in steps of an eighth of it,
    // in world space and in whole texels: while the view stays within a step, the map stays.
    const double r = std::ceil(fit * 1.2 / 16.0) * 16.0;
    // With fit = 1010 and a map of 2048: r is 1212 rounded up to 1216, a texel is 1.1875, and the
    // step is 106 texels, or 125.875. Snapping shifts the centre by less than one step on each
    // axis, and 1216 - 125.875 still exceeds 1010, so the slice stays covered.
    const double texel = 2.0 * r / s.MapSize;
    const double step = std::max(1.0, std::round(fit / 8.0 / texel)) * texel;
    const Vector world = centre + eye;
    const double wx = std::floor(Vector::Dot(world, k.X) / step) * step;
    const double wy = std::floor(Vector::Dot(world, k.Y) / step) * step;
    const double wz = std::floor(Vector::Dot(world, k.Z) / step) * step;
    // k.Z points to the light, so top is the near end of the depth range. The extra reach is added
    // on that side only, since what stands behind the view cannot shade it.
    const double top = wz + r + kSunReach, bottom = wz - r - step, range = top - bottom;
    casters.clear();
    movers.clear();
    uint64_t hash = kHashStart;
    for (size_t j = 0; j < draws.size(); ++j) {
      const MeshDraw& draw = draws[j];
      if (!CastsFrom(draw)) continue;
      if (draw.Bounds.IsValid) {
        // The eight corners are measured along the light's axes, and the caster is dropped if the
        // resulting range misses the cascade on any axis. A caster without bounds is always kept.
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int c = 0; c < 8; ++c) {
          const Vector p((c & 1) != 0 ? draw.Bounds.Max.X : draw.Bounds.Min.X,
                         (c & 2) != 0 ? draw.Bounds.Max.Y : draw.Bounds.Min.Y,
                         (c & 4) != 0 ? draw.Bounds.Max.Z : draw.Bounds.Min.Z);
          const double q[3] = {Vector::Dot(p, k.X), Vector::Dot(p, k.Y), Vector::Dot(p, k.Z)};
          for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], q[a]);
            hi[a] = std::max(hi[a], q[a]);
          }
        }
        if (hi[0] < wx - r || lo[0] > wx + r || hi[1] < wy - r || lo[1] > wy + r || hi[2] < bottom || lo[2] > top)
          continue;
      }
      // Movers stay out of the hash; otherwise anything in motion would force the still map to be
      // redrawn each frame.
      if (moved[j] != 0) {
        movers.push_back(&draw);
      } else {
        casters.push_back(&draw);
        hash = HashCaster(hash, draw);
      }
    }
    // World position to the map's x, y and depth, as a matrix on positions relative to the eye.
    const auto matrix = [&](float vp[16]) {
      // Column-major and orthographic: x and y run from -1 to 1 across 2r, and depth from -1 at
      // top to 1 at bottom. It is rebuilt each frame even when the map stays, because the eye it
      // is relative to moves.
      for (int c = 0; c < 3; ++c) {
        vp[c * 4 + 0] = static_cast<float>(k.X[c] / r);
        vp[c * 4 + 1] = static_cast<float>(k.Y[c] / r);
        vp[c * 4 + 2] = static_cast<float>(k.Z[c] * (-2.0 / range));
        vp[c * 4 + 3] = 0;
      }
      vp[12] = static_cast<float>((Vector::Dot(eye, k.X) - wx) / r);
      vp[13] = static_cast<float>((Vector::Dot(eye, k.Y) - wy) / r);
      vp[14] = static_cast<float>(2.0 * (top - Vector::Dot(eye, k.Z)) / range - 1.0);
      vp[15] = 1;
    };
    float vp[16];
    matrix(vp);
    const bool same = k.bValid && k.Wx == wx && k.Wy == wy && k.Wz == wz && k.R == r && k.Hash == hash &&
                      k.Size == s.MapSize && k.Cascades == s.Cascades;
    const int x0 = i * s.MapSize;
    glViewport(x0, 0, s.MapSize, s.MapSize);
    glScissor(x0, 0, s.MapSize, s.MapSize);
    // Clearing and drawing depth both obey the depth mask, which earlier drawing may have left
    // off.
    glDepthMask(GL_TRUE);
    if (!same) {
      glBindFramebuffer(GL_FRAMEBUFFER, StillFbo);
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawCasters(d, casters, eye, vp);
    }
    // The read map: the still casters, and over them those that move. While the still ones
    // stay, only where the movers were drawn last is copied back before they are drawn again.
    if (!same || k.bMovers || !movers.empty()) {
      int restore[4] = {0, 0, s.MapSize, s.MapSize};
      // The saved rectangle is in this cascade's own texels and fits only while the map has not
      // moved. A redrawn still map is copied whole.
      if (same) std::copy(k.MoverRect, k.MoverRect + 4, restore);
      // If the still map is unchanged and no mover was drawn last time, the read map already
      // equals it and needs no copy. If the movers have since left, the copy alone erases their
      // old shadow.
      if (!same || k.bMovers) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, StillFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SunFbo);
        glBlitFramebuffer(x0 + restore[0], restore[1], x0 + restore[2], restore[3], x0 + restore[0], restore[1],
                          x0 + restore[2], restore[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, SunFbo);
      DrawCasters(d, movers, eye, vp);
      k.bMovers = !movers.empty();
      CoveredTexels(movers, eye, vp, s.MapSize, k.MoverRect);
    }
    if (!same) {
      k.bValid = true;
      k.Wx = wx;
      k.Wy = wy;
      k.Wz = wz;
      k.R = r;
      k.Hash = hash;
      k.Size = s.MapSize;
      k.Cascades = s.Cascades;
    }
    // For the lit programs: into this cascade's part of the map, depth pulled a few cm toward
    // the light so that a surface does not shadow itself.
    const double bias = (4.0 + texel) / range;
    float* m = Frame.Matrices[i];
    // Squeezes -1 to 1 into this cascade's share of the map's width: for the middle of three, su =
    // 1/6 and ou = 0.5, giving 1/3 to 2/3. The offsets go only into the translation column, which
    // works because w is 1.
    const double su = 0.5 / s.Cascades, ou = (0.5 + i) / s.Cascades;
    for (int c = 0; c < 4; ++c) {
      const double w = c == 3 ? 1.0 : 0.0;
      m[c * 4 + 0] = static_cast<float>(vp[c * 4 + 0] * su + w * ou);
      m[c * 4 + 1] = static_cast<float>(vp[c * 4 + 1] * 0.5 + w * 0.5);
      m[c * 4 + 2] = static_cast<float>(vp[c * 4 + 2] * 0.5 + w * (0.5 - bias));
      m[c * 4 + 3] = static_cast<float>(w);
    }
    Frame.Splits[i] = static_cast<float>(f0);
    Frame.NormalBias[i] = static_cast<float>(texel * 1.5);
  }
  glDisable(GL_SCISSOR_TEST);
  // Published only once the cascades are complete, so a frame that returned early never offers a
  // map.
  Frame.Cascades = s.Cascades;
  Frame.Taps = s.Taps;
  Frame.Texel = 1.0f / static_cast<float>(SunW);
  Frame.SunMap = SunTex;
}

// Treats the map's rows as a cache keyed by a light's position and radius. A light that keeps its
// row and its casters costs no drawing. Moving the eye does not spoil a row, because the faces are
// drawn relative to the light.
void GLShadowPass::RenderLocals(GLRenderer::Impl& d, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                                const ShadowSettings& s, const Vector& eye) {
  if (s.LocalLights == 0 || lighting.Locals.empty()) return;
  EnsureLocalMap(s.LocalFaceSize, s.LocalLights);
  // Stamps the rows: a LastUsed equal to this count means the row is already taken in the current
  // frame.
  ++FrameCount;
  // The lights nearest the eye (by where their reach begins) get the rows.
  std::vector<size_t> order;
  for (size_t i = 0; i < lighting.Locals.size(); ++i) {
    if (lighting.Locals[i].bCastShadow && lighting.Locals[i].Radius > kLocalNear * 2) order.push_back(i);
  }
  const auto reachFrom = [&](size_t i) {
    // Negative when the eye is inside the light's reach: a light 500 away with radius 800 scores
    // -300 and comes before one 200 away with radius 100, which scores 100.
    return (lighting.Locals[i].Position - eye).Size() - lighting.Locals[i].Radius;
  };
  // Stable, so lights that tie keep their order. Those beyond the number of rows are cut and keep
  // the tile -1, meaning no map.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return reachFrom(a) < reachFrom(b); });
  if (order.size() > Rows.size()) order.resize(Rows.size());

  glBindFramebuffer(GL_FRAMEBUFFER, LocalFbo);
  glEnable(GL_SCISSOR_TEST);
  std::vector<const MeshDraw*> casters;
  for (const size_t li : order) {
    const SceneLighting::Local& light = lighting.Locals[li];
    const double radius = light.Radius;
    casters.clear();
    uint64_t hash = kHashStart;
    for (const MeshDraw& draw : draws) {
      if (!CastsFrom(draw)) continue;
      if (draw.Bounds.IsValid) {
        // Skips casters whose box does not come within the light's sphere.
        if ((draw.Bounds.GetClosestPointTo(light.Position) - light.Position).SizeSquared() >= radius * radius) continue;
        // A fitting the light sits in (its shade, its bulb, the post it stands on) does not
        // darken what it lights: narrow across, whatever its height.
        const Vector size = draw.Bounds.Max - draw.Bounds.Min;
        // A post 40 by 40 and 400 high around the light is left out, while a room 500 by 400 that
        // contains it still casts.
        if (draw.Bounds.IsInside(light.Position) && std::min(size.X, size.Y) < 120.0) continue;
      }
      casters.push_back(&draw);
      hash = HashCaster(hash, draw);
    }
    // The row that already holds this light, else the one unused for longest.
    size_t row = Rows.size();
    for (size_t r = 0; r < Rows.size(); ++r) {
      // The match is exact, so a light that moves at all has to take another row or redraw. The
      // LastUsed test gives two identical lights separate rows.
      if (Rows[r].Radius == light.Radius && Rows[r].Position == light.Position && Rows[r].LastUsed != FrameCount) {
        row = r;
        break;
      }
    }
    bool redraw = row == Rows.size() || Rows[row].CasterHash != hash;
    if (row == Rows.size()) {
      row = 0;
      for (size_t r = 1; r < Rows.size(); ++r) {
        if (Rows[r].LastUsed < Rows[row].LastUsed) row = r;
      }
      // A row handed out in this frame is not taken away again; the light then goes without a map.
      if (Rows[row].LastUsed == FrameCount) continue;
    }
    LocalRow& slot = Rows[row];
    slot.LastUsed = FrameCount;
    // Indexed by the light's place in lighting.Locals, not by its rank in order, because
    // BindLocals looks it up that way.
    Frame.LocalTile[li] = static_cast<float>(row);
    if (!redraw) continue;
    slot.Position = light.Position;
    slot.Radius = light.Radius;
    slot.CasterHash = hash;
    const double n = kLocalNear, f = radius;
    for (int face = 0; face < 6; ++face) {
      const int x = face * LocalFace, y = static_cast<int>(row) * LocalFace;
      glViewport(x, y, LocalFace, LocalFace);
      glScissor(x, y, LocalFace, LocalFace);
      glClear(GL_DEPTH_BUFFER_BIT);
      const Vector& F = kFaces[face][0];
      const Vector& R = kFaces[face][1];
      const Vector& U = kFaces[face][2];
      // A 90 degree perspective: x and y are unscaled and w is the distance along F, so the six
      // faces meet at their edges. With n = 10 and f = 510 the depth terms are 1.04 and -20.4:
      // distance 10 gives -10 / 10 = -1, and 510 gives 510 / 510 = 1.
      float vp[16] = {0};
      for (int c = 0; c < 3; ++c) {
        vp[c * 4 + 0] = static_cast<float>(R[c]);
        vp[c * 4 + 1] = static_cast<float>(U[c]);
        vp[c * 4 + 2] = static_cast<float>(F[c] * (f + n) / (f - n));
        vp[c * 4 + 3] = static_cast<float>(F[c]);
      }
      vp[14] = static_cast<float>(-2.0 * f * n / (f - n));
      DrawCasters(d, casters, light.Position, vp);
    }
  }
  // Left on, it would crop whatever is drawn after the shadow pass to the last face.
  glDisable(GL_SCISSOR_TEST);
  Frame.LocalMap = LocalTex;
  Frame.LocalTexel[0] = 1.0f / static_cast<float>(LocalFace);
  Frame.LocalTexel[2] = kLocalNear;
  Frame.LocalTexel[3] = 1.0f / static_cast<float>(LocalRows);
}

// Resets the frame first, so each early return hands back a valid answer of no shadows. The result
// is a member and is overwritten by the next call. The frame buffer and viewport are left as the
// last map set them, so the caller must set its own before drawing.
const ShadowFrame& GLShadowPass::Render(GLRenderer::Impl& d, const SceneView& view, double aspect,
                                        const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                                        int quality) {
  Triangles = 0;
  DrawCalls = 0;
  Frame.Cascades = 0;
  Frame.SunMap = 0;
  Frame.LocalMap = 0;
  Frame.LocalTile.assign(lighting.Locals.size(), -1.0f);
  const ShadowSettings s = ShadowSettingsFor(quality);
  if (s.Cascades == 0 && s.LocalLights == 0) return Frame;
  if (!Compile()) return Frame;
  glUseProgram(DepthProgram);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides of a face cast, so open or single-sided meshes shade whichever way they face the
  // light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more so on slopes, which works alongside the bias in
  // the sun matrices against surfaces shadowing themselves.
  glPolygonOffset(1.5f, 2.0f);
  RenderSun(d, view, aspect, lighting, draws, s);
  RenderLocals(d, lighting, draws, s, view.Location);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Unbound so that later buffer or attribute calls do not alter the last mesh's vertex array.
  glBindVertexArray(0);
  glUseProgram(0);
  return Frame;
}

// The program must be in use already, since uniforms go to the current one.
void GLShadowPass::Bind(const MaterialProgram& prog, const ShadowFrame& frame) {
  const GLint* L = prog.Loc;
  if (!prog.bLit) return;
  glUniform4f(L[uShadowInfo], static_cast<float>(frame.Cascades), static_cast<float>(frame.Taps),
              static_cast<float>(frame.Caster), frame.Texel);
  // Without cascades the zero sent above is enough, and the older matrices need not be sent.
  if (frame.Cascades > 0) {
    // Three matrices go up whatever the count; those past frame.Cascades are leftovers that the
    // count tells the shader to ignore.
    glUniformMatrix4fv(L[uShadowMats], 3, GL_FALSE, &frame.Matrices[0][0]);
    glUniform4fv(L[uShadowSplits], 1, frame.Splits);
    glUniform4fv(L[uShadowBias], 1, frame.NormalBias);
  }
  glUniform4fv(L[uLocalShadowInfo], 1, frame.LocalTexel);
  glActiveTexture(GL_TEXTURE0 + kSunShadowUnit);
  glBindTexture(GL_TEXTURE_2D, frame.SunMap);
  glActiveTexture(GL_TEXTURE0 + kLocalShadowUnit);
  glBindTexture(GL_TEXTURE_2D, frame.LocalMap);
  // Back to unit 0, so that code binding a texture without choosing a unit does not replace a
  // shadow map.
  glActiveTexture(GL_TEXTURE0);
}

ShadowVariant GLShadowPass::VariantOf(const ShadowFrame& frame) {
  ShadowVariant v;
  // Rounds the taps down to a supported 9, 4 or 1, so 6 becomes 4. Without a sun map SunTaps keeps
  // its default.
  if (frame.Cascades > 0 && frame.SunMap != 0) v.SunTaps = frame.Taps >= 9 ? 9 : (frame.Taps >= 4 ? 4 : 1);
  v.bLocal = frame.LocalMap != 0;
  return v;
}

// Tells the program which map row belongs to each of its light slots: slot k takes the row of the
// light reaching[k]. Slots without a light or a map stay at -1.
void GLShadowPass::BindLocals(const MaterialProgram& prog, const ShadowFrame& frame,
                              const std::vector<size_t>& reaching) {
  if (prog.NumLocals <= 0 || prog.Loc[uLocalShadowRow] < 0) return;
  float rows[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  for (size_t k = 0; k < reaching.size() && k < 8 && k < static_cast<size_t>(prog.NumLocals); ++k) {
    if (reaching[k] < frame.LocalTile.size() && frame.LocalMap != 0) rows[k] = frame.LocalTile[reaching[k]];
  }
  // Reads NumLocals floats from rows, so a program may have at most eight local lights unless the
  // array and the loop bound grow with it.
  glUniform1fv(prog.Loc[uLocalShadowRow], prog.NumLocals, rows);
}
