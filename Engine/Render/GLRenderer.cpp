// The GL back end's frame: queued render-target work, the scene passes
// (opaque near to far, projected decals, translucent far to near), scene
// captures into targets, presentation and read-back.
#include "Render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "Core/Misc/Log.h"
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
                    const TextureRenderTarget2D* drawingInto) {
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
      const GLuint id = d.TextureOf(tex, drawingInto);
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

GLRenderer::GLRenderer() : Data(std::make_unique<Impl>()) {
  Data->CanvasObj.Owner = Data.get();
  ++GRHILiveRenderers;
}

GLRenderer::~GLRenderer() {
  --GRHILiveRenderers;
  GRHIShadersCompiled = false;
  RHIResetShaders();
}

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
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glBindTexture(GL_TEXTURE_2D, d.NoiseTex);
    BindParameters(d, *prog, ParameterSource{nullptr, &c.Material}, c.Target);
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

void GLRenderer::DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                           const SceneCaptureTarget* capture) {
  Impl& d = *Data;
  GLuint fbo = d.Fbo;
  int w = Width, h = Height;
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
  const double aspect = static_cast<double>(w) / h;
  const ShadowFrame& shadows = d.Shadows.Render(d, view, aspect, lighting, draws, view.ShadowQuality);
  Triangles += d.Shadows.GetTriangles();
  const PostProcessSettings post = PostProcessSettingsFor(into == nullptr ? view.PostProcessQuality : 0);
  const GLuint sceneBuffer = into == nullptr ? d.Post.Begin(w, h, post) : 0;
  if (sceneBuffer != 0) fbo = sceneBuffer;
  const bool srgb = into == nullptr && sceneBuffer == 0;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glClearColor(Encode(lighting.SkyColor.R, srgb), Encode(lighting.SkyColor.G, srgb), Encode(lighting.SkyColor.B, srgb),
               1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, d.NoiseTex);

  const ViewFrustum frustum(view.Location, view.Rotation, view.FOV, aspect, view.NearClip, view.FarClip);
  float vp[16];
  ViewProjection(view, aspect, frustum, vp);
  // A capture's clip plane in camera-relative space: kept where dot(n, p) + w >= 0.
  float clip[4] = {0, 0, 0, 1};
  if (capture != nullptr && capture->bClipPlane) {
    const Vector n = capture->ClipNormal.GetSafeNormal();
    clip[0] = static_cast<float>(n.X);
    clip[1] = static_cast<float>(n.Y);
    clip[2] = static_cast<float>(n.Z);
    clip[3] = static_cast<float>(Vector::Dot(n, view.Location - capture->ClipBase));
    glEnable(GL_CLIP_DISTANCE0);
  }
  ++d.PassSerial;
  const auto v3 = [](const Vector& v) { return std::array<float, 3>{float(v.X), float(v.Y), float(v.Z)}; };
  const auto c3 = [](const LinearColor& c) { return std::array<float, 3>{c.R, c.G, c.B}; };
  MaterialProgram* current = nullptr;
  // A program gets the pass's shared uniforms the first time the pass uses it.
  const auto use = [&](MaterialProgram& prog) {
    if (current == &prog) return;
    current = &prog;
    glUseProgram(prog.Id);
    if (prog.PassSerial == d.PassSerial) return;
    prog.PassSerial = d.PassSerial;
    const GLint* L = prog.Loc;
    glUniformMatrix4fv(L[uViewProj], 1, GL_FALSE, vp);
    glUniform3fv(L[uCameraPos], 1, v3(view.Location).data());
    glUniform1f(L[uTime], static_cast<float>(std::fmod(view.Time, 100000.0)));
    glUniform2f(L[uScreenSize], static_cast<float>(w), static_cast<float>(h));
    glUniform4fv(L[uClipPlane], 1, clip);
    glUniform1i(L[uLinearOut], srgb ? 0 : 1);
    glUniform3fv(L[uSunDir], 1, v3(lighting.SunDirection.GetSafeNormal()).data());
    glUniform3fv(L[uSunColor], 1, c3(lighting.SunColor).data());
    glUniform3fv(L[uMoonDir], 1, v3(lighting.MoonDirection.GetSafeNormal()).data());
    glUniform3fv(L[uMoonColor], 1, c3(lighting.MoonColor).data());
    glUniform3fv(L[uAmbient], 1, c3(lighting.Ambient).data());
    glUniform3fv(L[uFogColor], 1, c3(lighting.FogColor).data());
    glUniform1f(L[uFogDensity], lighting.FogDensity);
    glUniform1f(L[uExposure], lighting.Exposure);
    GLShadowPass::Bind(prog, shadows);
  };

  // The local lights that reach a box, nearest first, at most as many as a program takes.
  const auto maxLocals = static_cast<size_t>(GLMaterialPrograms::MaxLocals());
  std::vector<size_t> reaching;
  const auto lightsFor = [&](const Box& bounds) {
    reaching.clear();
    for (size_t i = 0; i < lighting.Locals.size(); ++i) {
      const SceneLighting::Local& l = lighting.Locals[i];
      if (!bounds.IsValid || (bounds.GetClosestPointTo(l.Position) - l.Position).SizeSquared() < l.Radius * l.Radius) {
        reaching.push_back(i);
      }
    }
    if (reaching.size() > maxLocals) {
      const Vector c = bounds.GetCenter();
      std::sort(reaching.begin(), reaching.end(), [&](size_t x, size_t y) {
        return (lighting.Locals[x].Position - c).SizeSquared() < (lighting.Locals[y].Position - c).SizeSquared();
      });
      reaching.resize(maxLocals);
    }
  };

  struct Pending {
    const MeshDraw* Draw;
    size_t Section;
    double Distance;
  };
  std::vector<Pending> opaque, translucent, decals;
  const auto drawSection = [&](const MeshDraw& draw, const StaticMesh& mesh, size_t s, MaterialPass pass) {
    const StaticMeshSection sec = SectionOf(mesh, s);
    MaterialInterface* mat = MaterialOf(draw, pass == MaterialPass::Decal ? 0 : sec.MaterialIndex);
    const MaterialShader& shader = ShaderOf(mat != nullptr ? mat->GetBaseMaterial() : nullptr);
    reaching.clear();
    if (shader.bLit) lightsFor(draw.Bounds);
    MaterialProgram* prog = d.Programs.Get(shader, pass, static_cast<int>(reaching.size()));
    if (prog == nullptr) prog = d.Programs.Get(ShaderLibrary::Fallback(), pass, static_cast<int>(reaching.size()));
    if (prog == nullptr) return;
    use(*prog);
    const GLint* L = prog->Loc;
    if (prog->NumLocals > 0) {
      constexpr size_t kMax = 8;
      float pos[kMax * 4] = {0}, col[kMax * 4] = {0}, dir[kMax * 3] = {0};
      for (size_t k = 0; k < static_cast<size_t>(prog->NumLocals) && k < kMax; ++k) {
        col[k * 4 + 3] = -2;
        pos[k * 4 + 3] = 1;
        if (k >= reaching.size()) continue;
        const SceneLighting::Local& l = lighting.Locals[reaching[k]];
        const Vector p = l.Position - view.Location;
        const Vector dn = l.Direction.GetSafeNormal();
        const float pk[4] = {float(p.X), float(p.Y), float(p.Z), l.Radius};
        const float ck[4] = {l.Color.R, l.Color.G, l.Color.B, l.CosOuter};
        const float dk[3] = {float(dn.X), float(dn.Y), float(dn.Z)};
        std::copy(pk, pk + 4, pos + k * 4);
        std::copy(ck, ck + 4, col + k * 4);
        std::copy(dk, dk + 3, dir + k * 3);
      }
      glUniform4fv(L[uLocalPos], prog->NumLocals, pos);
      glUniform4fv(L[uLocalColor], prog->NumLocals, col);
      glUniform3fv(L[uLocalDir], prog->NumLocals, dir);
      GLShadowPass::BindLocals(*prog, shadows, reaching);
    }
    BindParameters(d, *prog, ParameterSource{mat, nullptr}, into);
    glUniform1f(L[uFade], draw.Fade);
    const double* m = draw.Matrix;
    glUniform1i(L[uInstanced], draw.Instances != nullptr ? 1 : 0);
    glUniform4f(L[uRow0], float(m[0]), float(m[1]), float(m[2]), float(m[3] - view.Location.X));
    glUniform4f(L[uRow1], float(m[4]), float(m[5]), float(m[6]), float(m[7] - view.Location.Y));
    glUniform4f(L[uRow2], float(m[8]), float(m[9]), float(m[10]), float(m[11] - view.Location.Z));
    const auto count = static_cast<GLsizei>(sec.NumTriangles * 3);
    const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(sec.FirstIndex) * sizeof(uint32_t));
    if (draw.Instances != nullptr) {
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset,
                              static_cast<GLsizei>(draw.Instances->size()));
      Triangles += sec.NumTriangles * draw.Instances->size();
    } else {
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
      Triangles += sec.NumTriangles;
    }
  };
  const MeshDraw* boundDraw = nullptr;
  const auto bindDraw = [&](const MeshDraw& draw, const StaticMesh& mesh) {
    if (boundDraw == &draw) return;
    boundDraw = &draw;
    GpuMesh& g = d.MeshFor(mesh);
    glBindVertexArray(g.Vao);
    if (draw.Instances == nullptr) return;
    std::vector<float>& inst = d.InstanceScratch;
    inst.clear();
    inst.reserve(draw.Instances->size() * 12);
    for (const auto& m : *draw.Instances) {
      for (int k = 0; k < 12; ++k) {
        const double off = k == 3 ? view.Location.X : k == 7 ? view.Location.Y : k == 11 ? view.Location.Z : 0.0;
        inst.push_back(static_cast<float>(m[static_cast<size_t>(k)] - off));
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.InstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(float)), inst.data(), GL_STREAM_DRAW);
  };
  for (const MeshDraw& draw : draws) {
    if (!frustum.IntersectsBox(draw.Bounds)) continue;
    const Vector at = draw.Bounds.IsValid ? draw.Bounds.GetClosestPointTo(view.Location)
                                          : Vector(draw.Matrix[3], draw.Matrix[7], draw.Matrix[11]);
    const double distance = (at - view.Location).SizeSquared();
    if (draw.bDecal) {
      if (MaterialOf(draw, 0) != nullptr && draw.Instances == nullptr) decals.push_back({&draw, 0, distance});
      continue;
    }
    if (draw.Mesh == nullptr || draw.Mesh->Indices.empty() || (draw.Instances != nullptr && draw.Instances->empty()))
      continue;
    for (size_t s = 0; s < std::max<size_t>(draw.Mesh->Sections.size(), 1); ++s) {
      MaterialInterface* mat = MaterialOf(draw, SectionOf(*draw.Mesh, s).MaterialIndex);
      Material* root = mat != nullptr ? mat->GetBaseMaterial() : nullptr;
      const bool blended =
          root != nullptr && (root->Blend == BlendMode::Translucent || root->Blend == BlendMode::Additive);
      (blended ? translucent : opaque).push_back({&draw, s, distance});
    }
  }
  // Opaque surfaces near to far, so that the depth test rejects hidden pixels before they are
  // shaded (the pixel shader is the cost on software GL).
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Pending& x, const Pending& y) { return x.Distance < y.Distance; });
  glDisable(GL_BLEND);
  for (const Pending& p : opaque) {
    bindDraw(*p.Draw, *p.Draw->Mesh);
    drawSection(*p.Draw, *p.Draw->Mesh, p.Section, MaterialPass::Surface);
  }
  // Decals over the opaque surfaces, in the order they came: each box's inside faces (so a
  // camera inside the box still sees it), reading the opaque depth back into the box.
  if (!decals.empty()) {
    d.EnsureDecalDepth(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.DecalDepthFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
    glBindTexture(GL_TEXTURE_2D, d.DecalDepthTex);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(kCullOutsideOfBox);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Pending& p : decals) {
      bindDraw(*p.Draw, *d.DecalBox);
      drawSection(*p.Draw, *d.DecalBox, 0, MaterialPass::Decal);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  }
  // The sky wherever no surface is, before what is seen through.
  if (lighting.bDrawSky) {
    if (capture != nullptr && capture->bClipPlane) glDisable(GL_CLIP_DISTANCE0);
    d.Sky.Draw(view, frustum, aspect, lighting, !srgb, d.EmptyVao);
    if (capture != nullptr && capture->bClipPlane) glEnable(GL_CLIP_DISTANCE0);
    current = nullptr;
    boundDraw = nullptr;
  }
  // Translucent surfaces after the opaque ones, far to near, without writing depth.
  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const Pending& x, const Pending& y) { return x.Distance > y.Distance; });
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const Pending& p : translucent) {
    const bool additive =
        MaterialOf(*p.Draw, SectionOf(*p.Draw->Mesh, p.Section).MaterialIndex)->GetBaseMaterial()->Blend ==
        BlendMode::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    bindDraw(*p.Draw, *p.Draw->Mesh);
    drawSection(*p.Draw, *p.Draw->Mesh, p.Section, MaterialPass::Surface);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CLIP_DISTANCE0);
  glBindVertexArray(0);
  if (sceneBuffer != 0) d.Post.Finish(d.Fbo, lighting.Exposure, post, d.EmptyVao);
  if (into != nullptr || sceneBuffer != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
    glViewport(0, 0, Width, Height);
  }
}

void GLRenderer::PresentToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Data->Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, Width, Height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, Data->Fbo);
}

void GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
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
