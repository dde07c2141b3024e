// The GL back end's frame: queued render-target work, the scene passes
// (opaque near to far, projected decals, translucent far to near), scene
// captures into targets, presentation and read-back.
#include "Render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "Core/Misc/Log.h"
#include "Core/Misc/PlatformTime.h"
#include "Render/GLRenderScene.h"
#include "Render/GLRendererImpl.h"
#include "Render/Material.h"
#include "Render/RHI.h"
#include "Render/RenderCommands.h"
#include "Render/ShaderLibrary.h"
#include "Render/StaticMesh.h"
#include "Render/TextureRenderTarget2D.h"
#include "Render/ViewFrustum.h"

namespace {

const char* kCanvasVS = R"(#version 330 core
layout(location=0) in vec2 aPos; layout(location=1) in vec2 aUV; layout(location=2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUV; out vec4 vColor;
void main() {
  vUV = aUV; vColor = aColor;
  gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
})";

const char* kCanvasFS = R"(#version 330 core
in vec2 vUV; in vec4 vColor;
uniform int uMode; uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = vec4(pow(max(vColor.rgb, vec3(0.0)), vec3(1.0 / 2.2)), vColor.a);
  if (uMode == 1) c.a *= texture(uTex, vUV).r;
  if (uMode == 2) c *= texture(uTex, vUV);
  oColor = c;
})";

// The faces GL calls front are the ones wound clockwise on screen in our view (a left-handed
// world seen through GL's projection), so the outside of a counter-clockwise box is GL's back.
constexpr GLenum kCullOutsideOfBox = GL_BACK;

// A mesh's section s; a mesh with no sections draws whole with its first material.
StaticMeshSection SectionOf(const StaticMesh& mesh, size_t s) {
  if (mesh.Sections.empty()) return {0, static_cast<uint32_t>(mesh.Indices.size() / 3), 0};
  return mesh.Sections[s];
}

MaterialInterface* MaterialOf(const MeshDraw& draw, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= draw.Materials.size()) return nullptr;
  return draw.Materials[static_cast<size_t>(index)];
}

// The library shader for a base material; unknown names say so once and draw plain lit.
const MaterialShader& ShaderOf(const Material* base) {
  if (base == nullptr) return ShaderLibrary::Fallback();
  if (const MaterialShader* s = ShaderLibrary::Find(base->ShaderName)) return *s;
  static std::set<std::string> warned;
  if (warned.insert(base->ShaderName).second) {
    Log::Warning("material shader '%s' is not in the library; drawing it plain lit", base->ShaderName.c_str());
  }
  return ShaderLibrary::Fallback();
}

// A material's parameters, read live through an instance chain or from a snapshot.
struct ParameterSource {
  MaterialInterface* Live = nullptr;
  const MaterialParameterSet* Snapshot = nullptr;
  bool Scalar(const std::string& name, float& out) const {
    if (Snapshot != nullptr) return LookupParameter(Snapshot->Scalars, name, out);
    return Live != nullptr && Live->GetScalarParameterValue(name, out);
  }
  bool Vector4(const std::string& name, LinearColor& out) const {
    if (Snapshot != nullptr) return LookupParameter(Snapshot->Vectors, name, out);
    return Live != nullptr && Live->GetVectorParameterValue(name, out);
  }
  bool TextureParam(const std::string& name, Texture*& out) const {
    if (Snapshot != nullptr) return LookupParameter(Snapshot->Textures, name, out);
    return Live != nullptr && Live->GetTextureParameterValue(name, out);
  }
};

void BindParameters(GLRenderer::Impl& d, const MaterialProgram& prog, const ParameterSource& source,
                    const TextureRenderTarget2D* drawingInto, GLint minFilter) {
  for (const MaterialParameterSlot& slot : prog.Parameters) {
    if (slot.GlType == GL_FLOAT) {
      float v = slot.Default[0];
      source.Scalar(slot.Name, v);
      glUniform1f(slot.Location, v);
    } else if (slot.GlType == GL_FLOAT_VEC4) {
      LinearColor c(slot.Default[0], slot.Default[1], slot.Default[2], slot.Default[3]);
      source.Vector4(slot.Name, c);
      glUniform4f(slot.Location, c.R, c.G, c.B, c.A);
    } else {
      Texture* tex = nullptr;
      source.TextureParam(slot.Name, tex);
      // The unit first: making or uploading a texture binds it where the active unit is.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.Unit));
      const GLuint id = d.TextureOf(tex, drawingInto, minFilter);
      glBindTexture(GL_TEXTURE_2D, id != 0 ? id : d.WhiteTex);
      if (slot.SetLocation >= 0) glUniform1f(slot.SetLocation, id != 0 ? 1.0f : 0.0f);
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// Column-major view-projection of camera-relative world positions (x forward, y right,
// z up) into GL clip space.
void ViewProjection(const SceneView& view, double aspect, const ViewFrustum& frustum, float vp[16]) {
  const double tanHalf = std::tan(view.FOV * 3.14159265358979 / 360.0);
  const double sx = 1.0 / tanHalf, sy = aspect / tanHalf;
  const double n = view.NearClip, fa = view.FarClip;
  std::fill(vp, vp + 16, 0.0f);
  const Vector rows[3] = {frustum.Right * sx, frustum.Up * sy, frustum.Forward};
  for (int c = 0; c < 3; ++c) {
    vp[c * 4 + 0] = static_cast<float>(rows[0][c]);
    vp[c * 4 + 1] = static_cast<float>(rows[1][c]);
    vp[c * 4 + 2] = static_cast<float>(rows[2][c] * (fa + n) / (fa - n));
    vp[c * 4 + 3] = static_cast<float>(rows[2][c]);
  }
  vp[14] = static_cast<float>(-2.0 * fa * n / (fa - n));
}

float Encode(float linear, bool srgb) { return srgb ? std::pow(std::max(linear, 0.0f), 1.0f / 2.2f) : linear; }

}  // namespace

GLRenderer::GLRenderer() : Data(std::make_unique<Impl>()), Self(std::make_shared<GLRenderer*>(this)) {
  Data->CanvasObj.Owner = Data.get();
  ++GRHILiveRenderers;
}

GLRenderer::~GLRenderer() {
  *Self = nullptr;
  for (GLsync f : Data->Fences) glDeleteSync(f);
  --GRHILiveRenderers;
  GRHIShadersCompiled = false;
  RHIResetShaders();
}

std::unique_ptr<RenderScene> GLRenderer::CreateScene() { return std::make_unique<GLRenderScene>(Self); }

bool GLRenderer::Initialize(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  GRHIAdapterName = renderer != nullptr ? renderer : "";
  Data->CanvasProgram = GLLinkProgram(kCanvasVS, kCanvasFS, error);
  if (Data->CanvasProgram == 0) {
    error = "canvas shader failed: " + error;
    return false;
  }
  // The plain shaders must work; the others compile when something first draws with them.
  Data->Programs.Warm(ShaderLibrary::Fallback());
  if (!Data->Programs.IsCompiled(ShaderLibrary::Fallback())) {
    error = "the lit material shader does not compile";
    return false;
  }
  if (const MaterialShader* unlit = ShaderLibrary::Find("unlit")) Data->Programs.Warm(*unlit);
  GRHIShadersCompiled = true;
  Data->MakeBuiltInTextures();
  glGenVertexArrays(1, &Data->EmptyVao);
  glGenVertexArrays(1, &Data->CanvasVao);
  glGenBuffers(1, &Data->CanvasVbo);
  glBindVertexArray(Data->CanvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, Data->CanvasVbo);
  const GLsizei stride = sizeof(CanvasVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void GLRenderer::BeginFrame(int width, int height) {
  Width = std::max(width, 1);
  Height = std::max(height, 1);
  Triangles = 0;
  DrawCalls = 0;
  Impl& d = *Data;
  d.ReleaseForgotten();
  for (const std::string& name : RHITakeRequestedShaders()) {
    const MaterialShader* shader = ShaderLibrary::Find(name);
    d.Programs.Warm(shader != nullptr ? *shader : ShaderLibrary::Fallback());
  }
  RunTargetCommands();
  if (d.Fbo == 0 || d.FboW != Width || d.FboH != Height) {
    if (d.Fbo == 0) {
      glGenFramebuffers(1, &d.Fbo);
      glGenRenderbuffers(1, &d.ColorRb);
      glGenRenderbuffers(1, &d.DepthRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, d.ColorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
    glBindRenderbuffer(GL_RENDERBUFFER, d.DepthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.ColorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.DepthRb);
    d.FboW = Width;
    d.FboH = Height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
  glViewport(0, 0, Width, Height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  d.CanvasObj.ClipX = static_cast<float>(Width);
  d.CanvasObj.ClipY = static_cast<float>(Height);
  d.CanvasVerts.clear();
  d.Batches.clear();
}

void GLRenderer::RunTargetCommands() {
  Impl& d = *Data;
  const std::vector<RenderTargetCommand> commands = RenderCommands::TakeTargetCommands();
  if (commands.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  for (const RenderTargetCommand& c : commands) {
    GpuTarget& g = d.TargetFor(*c.Target);
    glBindFramebuffer(GL_FRAMEBUFFER, g.Fbo);
    glViewport(0, 0, g.Width, g.Height);
    if (c.What == RenderTargetCommand::Kind::Clear) {
      glClearColor(c.Color.R, c.Color.G, c.Color.B, c.Color.A);
      glClear(GL_COLOR_BUFFER_BIT);
      continue;
    }
    MaterialProgram* prog = d.Programs.Get(ShaderOf(c.Material.Base), MaterialPass::FullTarget, 0);
    if (prog == nullptr) continue;
    glUseProgram(prog->Id);
    glUniform2f(prog->Loc[uScreenSize], static_cast<float>(g.Width), static_cast<float>(g.Height));
    d.BindNoise();
    BindParameters(d, *prog, ParameterSource{nullptr, &c.Material}, c.Target, GL_LINEAR_MIPMAP_LINEAR);
    const bool blended = c.Material.Base->Blend == BlendMode::Translucent;
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glBindVertexArray(d.EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // A target the frame will sample is read after these writes.
  glUseProgram(0);
}

// One scene pass: where it draws, the camera's matrices, and the draws sorted into the
// opaque, decal and translucent lists.
struct ScenePass {
  GLRenderer::Impl& D;
  const SceneView& View;
  const SceneLighting& Lighting;
  const SceneCaptureTarget* Capture = nullptr;
  TextureRenderTarget2D* Into = nullptr;
  GLuint Fbo = 0;
  int W = 0, H = 0;
  bool bSrgb = true;
  ViewFrustum Frustum;
  float ViewProj[16] = {};
  float Clip[4] = {0, 0, 0, 1};
  uint64_t& Triangles;
  uint64_t& DrawCalls;
  // The shadow maps this pass reads, and the shadow code its lit programs need for them.
  const ShadowFrame* Shadows = nullptr;
  ShadowVariant ShadowCode;
  // The frame's own view measures its overdraw and may lay its depth down first; captures do not.
  GLOverdrawGauge* Overdraw = nullptr;
  // One piece of a draw: a section, or for large lit surfaces one tile of a section with the
  // lights of that tile only.
  struct Pending {
    const MeshDraw* Draw;
    size_t Section;
    double Distance;
    Box Tile;  // invalid: the whole section
  };
  std::vector<Pending> Opaque, Translucent, Decals;
  MaterialProgram* Current = nullptr;
  const MeshDraw* BoundDraw = nullptr;
  // Whether the tile planes clip what is drawn now (only a tile's draws pay for clipping).
  bool bTileClip = false;
  std::vector<size_t> Reaching;

  ScenePass(GLRenderer::Impl& d, const SceneView& view, const SceneLighting& lighting, int w, int h,
            uint64_t& triangles, uint64_t& drawCalls)
      : D(d),
        View(view),
        Lighting(lighting),
        W(w),
        H(h),
        Frustum(view.Location, view.Rotation, view.FOV, static_cast<double>(w) / h, view.NearClip, view.FarClip),
        Triangles(triangles),
        DrawCalls(drawCalls) {}
};

namespace {

// Surfaces wider than this are drawn tile by tile, each tile with the lights that reach it.
constexpr double kLightTile = 800.0;
// Each tile draws the whole section again (its fragments outside the tile are dropped), so a
// side is cut into at most this many: a 200 m stretch of ground near two lamps costs 16
// draws of its triangles, not 625.
constexpr int kMaxTilesPerSide = 4;

// A program gets the pass's shared uniforms the first time the pass uses it.
void UseProgram(ScenePass& p, MaterialProgram& prog) {
  if (p.Current == &prog) return;
  p.Current = &prog;
  glUseProgram(prog.Id);
  if (prog.PassSerial == p.D.PassSerial) return;
  prog.PassSerial = p.D.PassSerial;
  const auto v3 = [](const Vector& v) { return std::array<float, 3>{float(v.X), float(v.Y), float(v.Z)}; };
  const auto c3 = [](const LinearColor& c) { return std::array<float, 3>{c.R, c.G, c.B}; };
  const GLint* L = prog.Loc;
  const SceneLighting& l = p.Lighting;
  glUniformMatrix4fv(L[uViewProj], 1, GL_FALSE, p.ViewProj);
  glUniform3fv(L[uCameraPos], 1, v3(p.View.Location).data());
  glUniform1f(L[uTime], static_cast<float>(std::fmod(p.View.Time, 100000.0)));
  glUniform2f(L[uScreenSize], static_cast<float>(p.W), static_cast<float>(p.H));
  glUniform4fv(L[uClipPlane], 1, p.Clip);
  glUniform1i(L[uLinearOut], p.bSrgb ? 0 : 1);
  glUniform3fv(L[uSunDir], 1, v3(l.SunDirection.GetSafeNormal()).data());
  glUniform3fv(L[uSunColor], 1, c3(l.SunColor).data());
  glUniform3fv(L[uMoonDir], 1, v3(l.MoonDirection.GetSafeNormal()).data());
  glUniform3fv(L[uMoonColor], 1, c3(l.MoonColor).data());
  glUniform3fv(L[uAmbient], 1, c3(l.Ambient).data());
  glUniform3fv(L[uFogColor], 1, c3(l.FogColor).data());
  glUniform1f(L[uFogDensity], l.FogDensity);
  glUniform1f(L[uExposure], l.Exposure);
  if (p.Shadows != nullptr) GLShadowPass::Bind(prog, *p.Shadows);
}

// The local lights that reach a box, nearest first, at most as many as a program takes.
void LightsFor(ScenePass& p, const Box& bounds) {
  std::vector<size_t>& reaching = p.Reaching;
  const std::vector<SceneLighting::Local>& locals = p.Lighting.Locals;
  reaching.clear();
  for (size_t i = 0; i < locals.size(); ++i) {
    const SceneLighting::Local& l = locals[i];
    if (!bounds.IsValid || (bounds.GetClosestPointTo(l.Position) - l.Position).SizeSquared() < l.Radius * l.Radius) {
      reaching.push_back(i);
    }
  }
  const auto maxLocals = static_cast<size_t>(GLMaterialPrograms::MaxLocals());
  if (reaching.size() > maxLocals) {
    const Vector c = bounds.GetCenter();
    std::sort(reaching.begin(), reaching.end(), [&](size_t x, size_t y) {
      return (locals[x].Position - c).SizeSquared() < (locals[y].Position - c).SizeSquared();
    });
    reaching.resize(maxLocals);
  }
}

void SetLocalLights(ScenePass& p, const MaterialProgram& prog) {
  if (prog.NumLocals <= 0) return;
  constexpr size_t kMax = 8;
  float pos[kMax * 4] = {0}, col[kMax * 4] = {0}, dir[kMax * 3] = {0};
  for (size_t k = 0; k < static_cast<size_t>(prog.NumLocals) && k < kMax; ++k) {
    col[k * 4 + 3] = -2;
    pos[k * 4 + 3] = 1;
    if (k >= p.Reaching.size()) continue;
    const SceneLighting::Local& l = p.Lighting.Locals[p.Reaching[k]];
    const Vector at = l.Position - p.View.Location;
    const Vector dn = l.Direction.GetSafeNormal();
    const float pk[4] = {float(at.X), float(at.Y), float(at.Z), l.Radius};
    const float ck[4] = {l.Color.R, l.Color.G, l.Color.B, l.CosOuter};
    const float dk[3] = {float(dn.X), float(dn.Y), float(dn.Z)};
    std::copy(pk, pk + 4, pos + k * 4);
    std::copy(ck, ck + 4, col + k * 4);
    std::copy(dk, dk + 3, dir + k * 3);
  }
  glUniform4fv(prog.Loc[uLocalPos], prog.NumLocals, pos);
  glUniform4fv(prog.Loc[uLocalColor], prog.NumLocals, col);
  glUniform3fv(prog.Loc[uLocalDir], prog.NumLocals, dir);
  if (p.Shadows != nullptr) GLShadowPass::BindLocals(prog, *p.Shadows, p.Reaching);
}

// Binds the mesh of a draw and, for an instanced draw, its set's buffer (uploaded once).
void BindDraw(ScenePass& p, const MeshDraw& draw, const StaticMesh& mesh) {
  if (p.BoundDraw == &draw) return;
  p.BoundDraw = &draw;
  GpuMesh& g = p.D.MeshFor(mesh);
  glBindVertexArray(g.Vao);
  if (draw.Instances == nullptr) return;
  glBindBuffer(GL_ARRAY_BUFFER, p.D.InstancesFor(*draw.Instances));
  for (GLuint k = 0; k < 3; ++k) {
    glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                          reinterpret_cast<void*>(k * 4 * sizeof(float)));
  }
}

// One piece of a draw with its material, its lights and, for instanced draws, the set's
// place and thinning.
void DrawPiece(ScenePass& p, const ScenePass::Pending& piece, const StaticMesh& mesh, MaterialPass pass) {
  const MeshDraw& draw = *piece.Draw;
  const StaticMeshSection sec = SectionOf(mesh, piece.Section);
  MaterialInterface* mat = MaterialOf(draw, pass == MaterialPass::Decal ? 0 : sec.MaterialIndex);
  const MaterialShader& shader = ShaderOf(mat != nullptr ? mat->GetBaseMaterial() : nullptr);
  p.Reaching.clear();
  if (shader.bLit && pass != MaterialPass::Depth) LightsFor(p, piece.Tile.IsValid ? piece.Tile : draw.Bounds);
  const int numLocals = static_cast<int>(p.Reaching.size());
  MaterialProgram* prog = p.D.Programs.Get(shader, pass, numLocals, p.ShadowCode);
  if (prog == nullptr) prog = p.D.Programs.Get(ShaderLibrary::Fallback(), pass, numLocals, p.ShadowCode);
  if (prog == nullptr) return;
  UseProgram(p, *prog);
  const GLint* L = prog->Loc;
  SetLocalLights(p, *prog);
  BindParameters(p.D, *prog, ParameterSource{mat, nullptr}, p.Into, TextureMinFilterFor(p.View.TextureQuality));
  glUniform1f(L[uFade], draw.Fade);
  const Vector& eye = p.View.Location;
  // A tile keeps only what lies over its square (camera-relative x and y bounds).
  if (piece.Tile.IsValid != p.bTileClip) {
    p.bTileClip = piece.Tile.IsValid;
    for (GLenum k = 1; k <= 4; ++k) p.bTileClip ? glEnable(GL_CLIP_DISTANCE0 + k) : glDisable(GL_CLIP_DISTANCE0 + k);
  }
  if (piece.Tile.IsValid) {
    glUniform4f(L[uTile], float(piece.Tile.Min.X - eye.X), float(piece.Tile.Min.Y - eye.Y),
                float(piece.Tile.Max.X - eye.X), float(piece.Tile.Max.Y - eye.Y));
  } else {
    glUniform4f(L[uTile], -1e9f, -1e9f, 1e9f, 1e9f);
  }
  const double* m = draw.Matrix;
  glUniform1i(L[uInstanced], draw.Instances != nullptr ? 1 : 0);
  glUniform4f(L[uRow0], float(m[0]), float(m[1]), float(m[2]), float(m[3] - eye.X));
  glUniform4f(L[uRow1], float(m[4]), float(m[5]), float(m[6]), float(m[7] - eye.Y));
  glUniform4f(L[uRow2], float(m[8]), float(m[9]), float(m[10]), float(m[11] - eye.Z));
  const auto count = static_cast<GLsizei>(sec.NumTriangles * 3);
  const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(sec.FirstIndex) * sizeof(uint32_t));
  if (draw.Instances != nullptr) {
    const Vector o = draw.Instances->Origin - eye;
    glUniform3f(L[uInstanceOrigin], float(o.X), float(o.Y), float(o.Z));
    glUniform3f(L[uInstanceCull], draw.CullStart, draw.CullEnd, draw.Density);
    const auto all = static_cast<uint32_t>(draw.Instances->size());
    glUniform1f(L[uInstanceCount], static_cast<float>(all));
    // The kept instances lead the set's order: those past the most any of them can keep
    // are not handed to the GPU at all.
    const double nearest = draw.Bounds.IsValid ? (draw.Bounds.GetClosestPointTo(eye) - eye).Size() : 0.0;
    const uint32_t shown = KeptInstancePrefix(all, nearest, draw.CullStart, draw.CullEnd, draw.Density);
    if (shown == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(shown));
    p.Triangles += sec.NumTriangles * shown;
    ++p.DrawCalls;
  } else {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    p.Triangles += sec.NumTriangles;
    ++p.DrawCalls;
  }
}

// A lit opaque surface much wider than a light's usual reach, lit by more than one light:
// split into tiles over its bounds, each drawn with the lights that reach it.
bool SplitIntoTiles(ScenePass& p, const ScenePass::Pending& whole, std::vector<ScenePass::Pending>& out) {
  const MeshDraw& draw = *whole.Draw;
  const Box& b = draw.Bounds;
  if (draw.Instances != nullptr || !b.IsValid || p.Lighting.Locals.size() < 2) return false;
  const Vector size = b.Max - b.Min;
  if (size.X <= kLightTile && size.Y <= kLightTile) return false;
  LightsFor(p, b);
  if (p.Reaching.size() < 2) return false;
  const int nx = std::clamp(static_cast<int>(std::ceil(size.X / kLightTile)), 1, kMaxTilesPerSide);
  const int ny = std::clamp(static_cast<int>(std::ceil(size.Y / kLightTile)), 1, kMaxTilesPerSide);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const double x0 = b.Min.X + size.X * i / nx, x1 = b.Min.X + size.X * (i + 1) / nx;
      const double y0 = b.Min.Y + size.Y * j / ny, y1 = b.Min.Y + size.Y * (j + 1) / ny;
      ScenePass::Pending tile = whole;
      // The outer edges reach past the bounds, so nothing is lost to rounding there.
      tile.Tile = Box(Vector(i == 0 ? x0 - 1 : x0, j == 0 ? y0 - 1 : y0, b.Min.Z - 1),
                      Vector(i == nx - 1 ? x1 + 1 : x1, j == ny - 1 ? y1 + 1 : y1, b.Max.Z + 1));
      if (!p.Frustum.IntersectsBox(tile.Tile)) continue;
      tile.Distance = (tile.Tile.GetClosestPointTo(p.View.Location) - p.View.Location).SizeSquared();
      out.push_back(tile);
    }
  }
  return true;
}

}  // namespace

void GLRenderer::DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                           const SceneCaptureTarget* capture) {
  Impl& d = *Data;
  int w = Width, h = Height;
  GLuint fbo = d.Fbo;
  TextureRenderTarget2D* into = nullptr;
  if (capture != nullptr) {
    if (capture->Target == nullptr) return;
    into = capture->Target;
    GpuTarget& g = d.TargetFor(*into);
    d.EnsureTargetDepth(g);
    fbo = g.Fbo;
    w = g.Width;
    h = g.Height;
  }
  double start = PassClock();
  const ShadowFrame& shadows =
      d.Shadows.Render(d, view, static_cast<double>(w) / h, lighting, draws, into == nullptr ? view.ShadowQuality : 0);
  Triangles += d.Shadows.GetTriangles();
  DrawCalls += d.Shadows.GetDrawCalls();
  EndTimedPass("shadows", start);
  const PostProcessSettings post = PostProcessSettingsFor(into == nullptr ? view.PostProcessQuality : 0);
  const GLuint sceneBuffer = into == nullptr ? d.Post.Begin(w, h, post) : 0;
  ScenePass pass(d, view, lighting, w, h, Triangles, DrawCalls);
  pass.Capture = capture;
  pass.Into = into;
  pass.Fbo = sceneBuffer != 0 ? sceneBuffer : fbo;
  pass.bSrgb = into == nullptr && sceneBuffer == 0;
  pass.Shadows = &shadows;
  pass.ShadowCode = GLShadowPass::VariantOf(shadows);
  if (into == nullptr) {
    pass.Overdraw = &d.Overdraw;
    d.Overdraw.BeginFrame(w * h);
  }
  start = PassClock();
  BeginScenePass(pass);
  SortDraws(pass, draws);
  EndTimedPass("setup", start);
  start = PassClock();
  DrawOpaquePass(pass);
  EndTimedPass("opaque", start);
  start = PassClock();
  DrawDecalPass(pass);
  EndTimedPass("decals", start);
  start = PassClock();
  DrawSkyPass(pass);
  EndTimedPass("sky", start);
  start = PassClock();
  DrawTranslucentPass(pass);
  EndTimedPass("translucent", start);
  EndScenePass(pass);
  if (sceneBuffer != 0) {
    start = PassClock();
    d.Post.Finish(d.Fbo, lighting.Exposure, post, d.EmptyVao);
    glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
    glViewport(0, 0, Width, Height);
    EndTimedPass("post", start);
  }
}

double GLRenderer::PassClock() const { return bPassTiming ? PlatformTime::Seconds() : 0.0; }

void GLRenderer::EndTimedPass(const char* name, double startSeconds) {
  if (!bPassTiming) return;
  glFinish();
  PassTimes[name] += (PlatformTime::Seconds() - startSeconds) * 1000.0;
}

// Binds the target, clears it to the sky (only its rectangle when the capture keeps one) and
// sets up the camera.
void GLRenderer::BeginScenePass(ScenePass& p) {
  glBindFramebuffer(GL_FRAMEBUFFER, p.Fbo);
  glViewport(0, 0, p.W, p.H);
  if (p.Capture != nullptr && p.Capture->bRestrictToRect) {
    const float* r = p.Capture->Rect;
    const double w = p.W, h = p.H;
    const int x0 = std::clamp(static_cast<int>(std::floor(r[0] * w)), 0, p.W);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r[2] * w)), 0, p.W);
    const int y0 = std::clamp(static_cast<int>(std::floor((1 - r[3]) * h)), 0, p.H);
    const int y1 = std::clamp(static_cast<int>(std::ceil((1 - r[1]) * h)), 0, p.H);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  }
  const LinearColor& sky = p.Lighting.SkyColor;
  glClearColor(Encode(sky.R, p.bSrgb), Encode(sky.G, p.bSrgb), Encode(sky.B, p.bSrgb), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  p.D.BindNoise();
  ViewProjection(p.View, static_cast<double>(p.W) / p.H, p.Frustum, p.ViewProj);
  // A capture's clip plane in camera-relative space: kept where dot(n, p) + w >= 0.
  if (p.Capture != nullptr && p.Capture->bClipPlane) {
    const Vector n = p.Capture->ClipNormal.GetSafeNormal();
    p.Clip[0] = static_cast<float>(n.X);
    p.Clip[1] = static_cast<float>(n.Y);
    p.Clip[2] = static_cast<float>(n.Z);
    p.Clip[3] = static_cast<float>(Vector::Dot(n, p.View.Location - p.Capture->ClipBase));
    glEnable(GL_CLIP_DISTANCE0);
  }
  ++p.D.PassSerial;
}

// Draws in view into the opaque (near first), decal and translucent lists.
void GLRenderer::SortDraws(ScenePass& p, const std::vector<MeshDraw>& draws) {
  for (const MeshDraw& draw : draws) {
    if (!p.Frustum.IntersectsBox(draw.Bounds)) continue;
    const Vector at = draw.Bounds.IsValid ? draw.Bounds.GetClosestPointTo(p.View.Location)
                                          : Vector(draw.Matrix[3], draw.Matrix[7], draw.Matrix[11]);
    const double distance = (at - p.View.Location).SizeSquared();
    if (draw.bDecal) {
      if (MaterialOf(draw, 0) != nullptr && draw.Instances == nullptr) p.Decals.push_back({&draw, 0, distance, Box()});
      continue;
    }
    if (draw.Mesh == nullptr || draw.Mesh->Indices.empty() || (draw.Instances != nullptr && draw.Instances->empty()))
      continue;
    for (size_t s = 0; s < std::max<size_t>(draw.Mesh->Sections.size(), 1); ++s) {
      MaterialInterface* mat = MaterialOf(draw, SectionOf(*draw.Mesh, s).MaterialIndex);
      Material* root = mat != nullptr ? mat->GetBaseMaterial() : nullptr;
      const bool blended =
          root != nullptr && (root->Blend == BlendMode::Translucent || root->Blend == BlendMode::Additive);
      const ScenePass::Pending whole{&draw, s, distance, Box()};
      if (blended) {
        p.Translucent.push_back(whole);
      } else if (!ShaderOf(root).bLit || !SplitIntoTiles(p, whole, p.Opaque)) {
        p.Opaque.push_back(whole);
      }
    }
  }
}

// Opaque surfaces near to far, so that the depth test rejects hidden pixels before they are
// shaded (the pixel shader is the cost on software GL). Where the frame's surfaces still
// hide much of one another (the steps of a stair, a house on its knoll), their depth goes
// down first, so that each pixel is shaded once.
void GLRenderer::DrawOpaquePass(ScenePass& p) {
  std::stable_sort(p.Opaque.begin(), p.Opaque.end(),
                   [](const ScenePass::Pending& x, const ScenePass::Pending& y) { return x.Distance < y.Distance; });
  glDisable(GL_BLEND);
  // The gauge counts the first pass that lays the surfaces' depth down.
  GLOverdrawGauge* gauge = p.Overdraw;
  const bool prepass = gauge != nullptr && gauge->WantsDepthPrepass();
  if (gauge != nullptr) gauge->BeginSurfaces();
  if (prepass) DrawDepthPrepass(p);
  if (gauge != nullptr && prepass) gauge->EndSurfaces();
  for (const ScenePass::Pending& piece : p.Opaque) {
    BindDraw(p, *piece.Draw, *piece.Draw->Mesh);
    DrawPiece(p, piece, *piece.Draw->Mesh, MaterialPass::Surface);
  }
  if (gauge != nullptr && !prepass) gauge->EndSurfaces();
}

// The opaque surfaces' depth alone, a little farther than it is, so that the surfaces drawn
// after it pass where they are in front. Instanced sets (grass) are left to the surface pass:
// they hide little and are many vertices.
void GLRenderer::DrawDepthPrepass(ScenePass& p) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 4.0f);
  for (const ScenePass::Pending& piece : p.Opaque) {
    if (piece.Draw->Instances != nullptr) continue;
    BindDraw(p, *piece.Draw, *piece.Draw->Mesh);
    DrawPiece(p, piece, *piece.Draw->Mesh, MaterialPass::Depth);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Decals over the opaque surfaces, in the order they came: each box's inside faces (so a
// camera inside the box still sees it), reading the opaque depth back into the box.
void GLRenderer::DrawDecalPass(ScenePass& p) {
  if (p.Decals.empty()) return;
  Impl& d = p.D;
  d.EnsureDecalDepth(p.W, p.H);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, p.Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.DecalDepthFbo);
  glBlitFramebuffer(0, 0, p.W, p.H, 0, 0, p.W, p.H, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, p.Fbo);
  glActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
  glBindTexture(GL_TEXTURE_2D, d.DecalDepthTex);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glCullFace(kCullOutsideOfBox);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const ScenePass::Pending& piece : p.Decals) {
    BindDraw(p, *piece.Draw, *d.DecalBox);
    DrawPiece(p, piece, *d.DecalBox, MaterialPass::Decal);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// The sky wherever no surface is, before what is seen through.
void GLRenderer::DrawSkyPass(ScenePass& p) {
  GLOverdrawGauge* gauge = p.Overdraw;
  if (gauge != nullptr) gauge->BeginSky();
  if (p.Lighting.bDrawSky) {
    for (GLenum k = 0; k <= 4; ++k) glDisable(GL_CLIP_DISTANCE0 + k);
    p.D.Sky.Draw(p.View, p.Frustum, static_cast<double>(p.W) / p.H, p.Lighting, !p.bSrgb, p.D.EmptyVao);
  }
  if (gauge != nullptr) gauge->EndSky();
  if (!p.Lighting.bDrawSky) return;
  if (p.Capture != nullptr && p.Capture->bClipPlane) glEnable(GL_CLIP_DISTANCE0);
  p.bTileClip = false;
  p.Current = nullptr;
  p.BoundDraw = nullptr;
}

// Translucent surfaces after the opaque ones, far to near, without writing depth.
void GLRenderer::DrawTranslucentPass(ScenePass& p) {
  std::stable_sort(p.Translucent.begin(), p.Translucent.end(),
                   [](const ScenePass::Pending& x, const ScenePass::Pending& y) { return x.Distance > y.Distance; });
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const ScenePass::Pending& piece : p.Translucent) {
    const bool additive =
        MaterialOf(*piece.Draw, SectionOf(*piece.Draw->Mesh, piece.Section).MaterialIndex)->GetBaseMaterial()->Blend ==
        BlendMode::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    BindDraw(p, *piece.Draw, *piece.Draw->Mesh);
    DrawPiece(p, piece, *piece.Draw->Mesh, MaterialPass::Surface);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Leaves the GL state as the frame expects it: the frame's own buffer bound.
void GLRenderer::EndScenePass(ScenePass& p) {
  glDisable(GL_CLIP_DISTANCE0);
  for (GLenum k = 1; k <= 4; ++k) glDisable(GL_CLIP_DISTANCE0 + k);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  if (p.Into != nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, p.D.Fbo);
    glViewport(0, 0, Width, Height);
  }
}

void GLRenderer::EndFrame() {
  Impl& d = *Data;
  d.Fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  // The frame two back must be done before a third is queued behind it.
  while (d.Fences.size() > 2) {
    GLsync oldest = d.Fences.front();
    while (glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(oldest);
    d.Fences.pop_front();
  }
}

bool GLRenderer::IsDepthPrepassOn() const { return Data->Overdraw.WantsDepthPrepass(); }

float GLRenderer::GetMeasuredOverdraw() const { return Data->Overdraw.GetOverdraw(); }

int GLRenderer::GetFramesInFlight() const {
  int n = 0;
  for (GLsync f : Data->Fences) {
    if (glClientWaitSync(f, 0, 0) == GL_TIMEOUT_EXPIRED) ++n;
  }
  return n;
}

void GLRenderer::PresentToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Data->Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, Width, Height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, Data->Fbo);
}

bool GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = Width;
  height = Height;
  rgba.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Data->Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom.
  const size_t row = static_cast<size_t>(Width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < Height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(Height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return true;
}

bool GLRenderer::ReadTarget(TextureRenderTarget2D* target, std::vector<float>& rgba) {
  if (target == nullptr) return false;
  auto it = Data->Targets.find(target);
  if (it == Data->Targets.end() || it->second.Revision != target->Revision) return false;
  const GpuTarget& g = it->second;
  rgba.resize(static_cast<size_t>(g.Width) * static_cast<size_t>(g.Height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, g.Width, g.Height, GL_RGBA, GL_FLOAT, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Data->Fbo);
  return true;
}

void GLRenderer::Finish() { glFinish(); }
