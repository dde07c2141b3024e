// The GL back end: shader library, mesh and texture uploads, scene and
// canvas passes, presentation and read-back.
#include "Render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>

#include "Core/Misc/Log.h"
#include "Render/Font.h"
#include "Render/Material.h"
#include "Render/RHI.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "Render/ViewFrustum.h"

namespace {

const char* kMeshVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 iRow0;
layout(location=4) in vec4 iRow1;
layout(location=5) in vec4 iRow2;
uniform mat4 uViewProj;
uniform vec4 uRow0; uniform vec4 uRow1; uniform vec4 uRow2;
uniform int uInstanced;
out vec3 vPos; out vec3 vNormal; out vec2 vUV;
void main() {
  vec4 r0 = uInstanced == 1 ? iRow0 : uRow0;
  vec4 r1 = uInstanced == 1 ? iRow1 : uRow1;
  vec4 r2 = uInstanced == 1 ? iRow2 : uRow2;
  vec4 p = vec4(aPos, 1.0);
  vPos = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vNormal = inverse(mat3(r0.xyz, r1.xyz, r2.xyz)) * aNormal;
  vUV = aUV;
  gl_Position = uViewProj * vec4(vPos, 1.0);
})";

// Compiled once per variant: UNLIT, and NUM_LOCALS lights unrolled at compile time (a loop
// over a uniform count costs far more per pixel on software GL).
const char* kMeshFS = R"(
in vec3 vPos; in vec3 vNormal; in vec2 vUV;
uniform vec4 uBaseColor; uniform vec3 uEmissive; uniform float uOpacity;
uniform sampler2D uTex; uniform int uHasTex;
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uMoonDir; uniform vec3 uMoonColor;
uniform vec3 uAmbient; uniform vec3 uFogColor; uniform float uFogDensity;
#if NUM_LOCALS > 0
uniform vec4 uLocalPos[NUM_LOCALS]; uniform vec4 uLocalColor[NUM_LOCALS]; uniform vec3 uLocalDir[NUM_LOCALS];
#endif
out vec4 oColor;
// Linear to sRGB with square roots only (pow is a slow polynomial on software GL).
vec3 ToSrgb(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c, 0.0, 1.0);
}
void main() {
  vec4 base = uBaseColor;
  if (uHasTex == 1) base *= texture(uTex, vUV);
#if UNLIT
  vec3 color = base.rgb;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient * (0.75 + 0.25 * n.z);
  light += uSunColor * max(dot(n, -uSunDir), 0.0);
  light += uMoonColor * max(dot(n, -uMoonDir), 0.0);
#if NUM_LOCALS > 0
  for (int i = 0; i < NUM_LOCALS; ++i) {
    vec3 d = uLocalPos[i].xyz - vPos;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uLocalPos[i].w, 0.0, 1.0);
    fall *= fall;
    vec3 l = d / max(dist, 0.001);
    if (uLocalColor[i].w > -1.5) fall *= smoothstep(uLocalColor[i].w, uLocalColor[i].w + 0.08, dot(-l, uLocalDir[i]));
    light += uLocalColor[i].rgb * fall * max(dot(n, l), 0.0);
  }
#endif
  vec3 color = base.rgb * light;
#endif
  color += uEmissive;
  float fog = 1.0 - exp(-uFogDensity * length(vPos));
  color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
  oColor = vec4(ToSrgb(max(color, vec3(0.0))), base.a * uOpacity);
})";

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

GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    error = std::string("shader compile failed: ") + log;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  const GLuint p = glCreateProgram();
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0 && error.empty()) error = "shader link failed";
  return p;
}

struct GpuMesh {
  GLuint Vao = 0, Vbo = 0, Ibo = 0, InstanceVbo = 0;
  uint64_t Revision = ~0ull;
};

struct CanvasVertex {
  float X, Y, U, V, R, G, B, A;
};

struct CanvasBatch {
  int Mode = 0;  // 0 solid, 1 glyphs, 2 texture
  GLuint Texture = 0;
  size_t First = 0;
  size_t Count = 0;
};

// The mesh program's uniforms, looked up once when it is linked.
enum Uniform {
  uViewProj,
  uRow0,
  uRow1,
  uRow2,
  uInstanced,
  uBaseColor,
  uEmissive,
  uOpacity,
  uTex,
  uHasTex,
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
  kNumUniforms
};
const char* const kUniformNames[kNumUniforms] = {"uViewProj",  "uRow0",       "uRow1",     "uRow2",       "uInstanced",
                                                 "uBaseColor", "uEmissive",   "uOpacity",  "uTex",        "uHasTex",
                                                 "uSunDir",    "uSunColor",   "uMoonDir",  "uMoonColor",  "uAmbient",
                                                 "uFogColor",  "uFogDensity", "uLocalPos", "uLocalColor", "uLocalDir"};

struct MeshProgram {
  GLuint Id = 0;
  int NumLocals = 0;
  GLint Loc[kNumUniforms] = {};
};

// Program 0 is unlit; the lit ones take up to this many local lights each.
constexpr int kLocalVariants[] = {0, 1, 2, 4, 8};
constexpr int kNumMeshPrograms = 1 + static_cast<int>(sizeof(kLocalVariants) / sizeof(int));
constexpr size_t kMaxLocals = 8;

// A mesh's section s; a mesh with no sections draws whole with its first material.
StaticMeshSection SectionOf(const StaticMesh& mesh, size_t s) {
  if (mesh.Sections.empty()) return {0, static_cast<uint32_t>(mesh.Indices.size() / 3), 0};
  return mesh.Sections[s];
}

// Shader choice from the material's shader name: unlit-style shaders, lit ones, or the fallback.
int ShaderIndex(const std::string& name) {
  if (name == "unlit" || name == "sky" || name == "cloud" || name == "emissive") return 1;
  return 0;
}

}  // namespace

class GLCanvas : public Canvas {
 public:
  GLRenderer::Impl* Owner = nullptr;
  void DrawRect(const LinearColor& color, float x, float y, float width, float height) override;
  void DrawItem(const CanvasTextItem& item) override;
  void DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) override;
};

struct GLRenderer::Impl {
  MeshProgram Programs[kNumMeshPrograms];
  GLuint CanvasProgram = 0;
  GLuint Fbo = 0, ColorRb = 0, DepthRb = 0;
  int FboW = 0, FboH = 0;
  std::map<const StaticMesh*, GpuMesh> Meshes;
  std::map<const Texture2D*, std::pair<GLuint, uint64_t>> Textures;
  GLuint CanvasVao = 0, CanvasVbo = 0;
  std::vector<CanvasVertex> CanvasVerts;
  std::vector<CanvasBatch> Batches;
  GLCanvas CanvasObj;
  std::vector<float> InstanceScratch;
  void Quad(int mode, GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const LinearColor& c) {
    if (Batches.empty() || Batches.back().Mode != mode || Batches.back().Texture != texture) {
      Batches.push_back({mode, texture, CanvasVerts.size(), 0});
    }
    const CanvasVertex a{x0, y0, u0, v0, c.R, c.G, c.B, c.A}, b{x1, y0, u1, v0, c.R, c.G, c.B, c.A},
        d{x1, y1, u1, v1, c.R, c.G, c.B, c.A}, e{x0, y1, u0, v1, c.R, c.G, c.B, c.A};
    CanvasVerts.insert(CanvasVerts.end(), {a, b, d, a, d, e});
    Batches.back().Count += 6;
  }
  GLuint FontTexture(Font* font) {
    if (font->GpuTexture != 0) return font->GpuTexture;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->GetAtlasWidth(), font->GetAtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->GetAtlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    font->GpuTexture = t;
    return t;
  }
  GLuint TextureFor(const Texture2D* tex) {
    if (tex == nullptr || tex->Pixels.empty()) return 0;
    auto& slot = Textures[tex];
    if (slot.first != 0 && slot.second == tex->Revision) return slot.first;
    if (slot.first == 0) glGenTextures(1, &slot.first);
    glBindTexture(GL_TEXTURE_2D, slot.first);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, tex->SizeX, tex->SizeY, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->Pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    slot.second = tex->Revision;
    return slot.first;
  }
  GpuMesh& MeshFor(const StaticMesh& mesh) {
    GpuMesh& g = Meshes[&mesh];
    if (g.Revision == mesh.Revision && g.Vao != 0) return g;
    if (g.Vao == 0) {
      glGenVertexArrays(1, &g.Vao);
      glGenBuffers(1, &g.Vbo);
      glGenBuffers(1, &g.Ibo);
      glGenBuffers(1, &g.InstanceVbo);
    }
    std::vector<float> verts;
    verts.reserve(mesh.Positions.size() * 8);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
      const Vector& p = mesh.Positions[i];
      const Vector n = i < mesh.Normals.size() ? mesh.Normals[i] : Vector(0, 0, 1);
      const float u = 2 * i + 1 < mesh.UVs.size() ? mesh.UVs[2 * i] : 0.0f;
      const float v = 2 * i + 1 < mesh.UVs.size() ? mesh.UVs[2 * i + 1] : 0.0f;
      verts.insert(verts.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z),
                                 static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z), u, v});
    }
    glBindVertexArray(g.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                 mesh.Indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, g.InstanceVbo);
    for (GLuint k = 0; k < 3; ++k) {
      glEnableVertexAttribArray(3 + k);
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                            reinterpret_cast<void*>(k * 4 * sizeof(float)));
      glVertexAttribDivisor(3 + k, 1);
    }
    glBindVertexArray(0);
    g.Revision = mesh.Revision;
    return g;
  }
};

void GLCanvas::DrawRect(const LinearColor& color, float x, float y, float width, float height) {
  Owner->Quad(0, 0, x, y, x + width, y + height, 0, 0, 0, 0, color);
}

void GLCanvas::DrawItem(const CanvasTextItem& item) {
  if (item.TextFont == nullptr || !item.TextFont->IsLoaded()) return;
  std::vector<FontGlyphQuad> quads;
  item.TextFont->LayoutText(item.Text, static_cast<float>(item.Scale.X), static_cast<float>(item.Scale.Y), quads);
  const GLuint tex = Owner->FontTexture(item.TextFont);
  const auto x = static_cast<float>(item.Position.X), y = static_cast<float>(item.Position.Y);
  for (const FontGlyphQuad& q : quads) {
    Owner->Quad(1, tex, x + q.X0, y + q.Y0, x + q.X1, y + q.Y1, q.U0, q.V0, q.U1, q.V1, item.Color);
  }
}

void GLCanvas::DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) {
  const GLuint tex = Owner->TextureFor(dynamic_cast<Texture2D*>(texture));
  if (tex == 0) return;
  Owner->Quad(2, tex, x, y, x + width, y + height, 0, 0, 1, 1, tint);
}

GLRenderer::GLRenderer() : Data(std::make_unique<Impl>()) {
  Data->CanvasObj.Owner = Data.get();
  ++GRHILiveRenderers;
}

GLRenderer::~GLRenderer() {
  --GRHILiveRenderers;
  GRHIShadersCompiled = false;
}

bool GLRenderer::Initialize(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  GRHIAdapterName = renderer != nullptr ? renderer : "";
  for (int i = 0; i < kNumMeshPrograms; ++i) {
    MeshProgram& prog = Data->Programs[i];
    prog.NumLocals = i == 0 ? 0 : kLocalVariants[i - 1];
    const std::string defines = std::string("#version 330 core\n#define UNLIT ") + (i == 0 ? "1" : "0") +
                                "\n#define NUM_LOCALS " + std::to_string(prog.NumLocals) + "\n";
    prog.Id = Link(kMeshVS, (defines + kMeshFS).c_str(), error);
    for (int u = 0; u < kNumUniforms; ++u) prog.Loc[u] = glGetUniformLocation(prog.Id, kUniformNames[u]);
  }
  Data->CanvasProgram = Link(kCanvasVS, kCanvasFS, error);
  if (!error.empty()) return false;
  GRHIShadersCompiled = true;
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

void GLRenderer::DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws) {
  Impl& d = *Data;
  glClearColor(std::pow(std::max(lighting.SkyColor.R, 0.0f), 1.0f / 2.2f),
               std::pow(std::max(lighting.SkyColor.G, 0.0f), 1.0f / 2.2f),
               std::pow(std::max(lighting.SkyColor.B, 0.0f), 1.0f / 2.2f), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  const double aspect = static_cast<double>(Width) / Height;
  const ViewFrustum frustum(view.Location, view.Rotation, view.FOV, aspect, view.NearClip, view.FarClip);
  // View: camera-relative world (x forward, y right, z up) to GL eye space (-z forward, y up).
  const double tanHalf = std::tan(view.FOV * 3.14159265358979 / 360.0);
  const double sx = 1.0 / tanHalf, sy = aspect / tanHalf;
  const double n = view.NearClip, fa = view.FarClip;
  // Column-major view-projection.
  float vp[16] = {0};
  const Vector rows[3] = {frustum.Right * sx, frustum.Up * sy, frustum.Forward};
  for (int c = 0; c < 3; ++c) {
    const double comp[3] = {rows[0][c], rows[1][c], rows[2][c]};
    vp[c * 4 + 0] = static_cast<float>(comp[0]);
    vp[c * 4 + 1] = static_cast<float>(comp[1]);
    vp[c * 4 + 2] = static_cast<float>(comp[2] * (fa + n) / (fa - n));
    vp[c * 4 + 3] = static_cast<float>(comp[2]);
  }
  vp[14] = static_cast<float>(-2.0 * fa * n / (fa - n));
  const auto v3 = [](const Vector& v) { return std::array<float, 3>{float(v.X), float(v.Y), float(v.Z)}; };
  const auto c3 = [](const LinearColor& c) { return std::array<float, 3>{c.R, c.G, c.B}; };
  // The frame's uniforms go to every program once; the draws then only switch programs.
  for (const MeshProgram& prog : d.Programs) {
    const GLint* L = prog.Loc;
    glUseProgram(prog.Id);
    glUniformMatrix4fv(L[uViewProj], 1, GL_FALSE, vp);
    glUniform3fv(L[uSunDir], 1, v3(lighting.SunDirection.GetSafeNormal()).data());
    glUniform3fv(L[uSunColor], 1, c3(lighting.SunColor).data());
    glUniform3fv(L[uMoonDir], 1, v3(lighting.MoonDirection.GetSafeNormal()).data());
    glUniform3fv(L[uMoonColor], 1, c3(lighting.MoonColor).data());
    glUniform3fv(L[uAmbient], 1, c3(lighting.Ambient).data());
    glUniform3fv(L[uFogColor], 1, c3(lighting.FogColor).data());
    glUniform1f(L[uFogDensity], lighting.FogDensity);
    glUniform1i(L[uTex], 0);
  }
  const MeshProgram* current = nullptr;
  const auto use = [&](const MeshProgram& prog) {
    if (current == &prog) return;
    current = &prog;
    glUseProgram(prog.Id);
  };

  // The local lights that reach a box, nearest first, at most kMaxLocals.
  std::vector<size_t> reaching;
  const auto lightsFor = [&](const Box& bounds) {
    reaching.clear();
    for (size_t i = 0; i < lighting.Locals.size(); ++i) {
      const SceneLighting::Local& l = lighting.Locals[i];
      if (!bounds.IsValid || (bounds.GetClosestPointTo(l.Position) - l.Position).SizeSquared() < l.Radius * l.Radius) {
        reaching.push_back(i);
      }
    }
    if (reaching.size() > kMaxLocals) {
      const Vector c = bounds.GetCenter();
      std::sort(reaching.begin(), reaching.end(), [&](size_t x, size_t y) {
        return (lighting.Locals[x].Position - c).SizeSquared() < (lighting.Locals[y].Position - c).SizeSquared();
      });
      reaching.resize(kMaxLocals);
    }
  };

  struct Pending {
    const MeshDraw* Draw;
    size_t Section;
    double Distance;
  };
  std::vector<Pending> opaque, translucent, decals;
  const auto drawSection = [&](const MeshDraw& draw, size_t s) {
    const StaticMeshSection sec = SectionOf(*draw.Mesh, s);
    MaterialInterface* mat = nullptr;
    if (sec.MaterialIndex >= 0 && static_cast<size_t>(sec.MaterialIndex) < draw.Materials.size()) {
      mat = draw.Materials[static_cast<size_t>(sec.MaterialIndex)];
    }
    LinearColor base(0.6f, 0.6f, 0.6f, 1), emissive(0, 0, 0, 1);
    float opacity = 1, emissiveStrength = 1;
    Texture* tex = nullptr;
    int shader = 0;
    if (mat != nullptr) {
      Material* root = mat->GetBaseMaterial();
      if (root != nullptr) shader = ShaderIndex(root->ShaderName);
      mat->GetVectorParameterValue("BaseColor", base);
      if (!mat->GetVectorParameterValue("EmissiveColor", emissive)) mat->GetVectorParameterValue("Emissive", emissive);
      mat->GetScalarParameterValue("Opacity", opacity);
      mat->GetScalarParameterValue("EmissiveStrength", emissiveStrength);
      if (!mat->GetTextureParameterValue("BaseTexture", tex)) mat->GetTextureParameterValue("Texture", tex);
    }
    // Unlit, or lit with the smallest variant that holds the lights reaching this mesh.
    const MeshProgram* prog = &d.Programs[0];
    if (shader != 1) {
      lightsFor(draw.Bounds);
      int v = 1;
      while (v < kNumMeshPrograms - 1 && static_cast<size_t>(d.Programs[v].NumLocals) < reaching.size()) ++v;
      prog = &d.Programs[v];
    }
    use(*prog);
    const GLint* L = prog->Loc;
    if (prog->NumLocals > 0) {
      float pos[kMaxLocals * 4] = {0}, col[kMaxLocals * 4] = {0}, dir[kMaxLocals * 3] = {0};
      for (size_t k = 0; k < static_cast<size_t>(prog->NumLocals); ++k) {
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
    }
    glUniform4f(L[uBaseColor], base.R, base.G, base.B, base.A);
    glUniform3f(L[uEmissive], emissive.R * emissiveStrength, emissive.G * emissiveStrength,
                emissive.B * emissiveStrength);
    glUniform1f(L[uOpacity], opacity * draw.Fade);
    const GLuint texId = d.TextureFor(dynamic_cast<Texture2D*>(tex));
    glUniform1i(L[uHasTex], texId != 0 ? 1 : 0);
    if (texId != 0) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texId);
    }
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
  const auto bindDraw = [&](const MeshDraw& draw) {
    if (boundDraw == &draw) return;
    boundDraw = &draw;
    GpuMesh& g = d.MeshFor(*draw.Mesh);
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
    if (draw.Mesh == nullptr || draw.Mesh->Indices.empty() || (draw.Instances != nullptr && draw.Instances->empty()))
      continue;
    if (!frustum.IntersectsBox(draw.Bounds)) continue;
    const Vector at = draw.Bounds.IsValid ? draw.Bounds.GetClosestPointTo(view.Location)
                                          : Vector(draw.Matrix[3], draw.Matrix[7], draw.Matrix[11]);
    const double distance = (at - view.Location).SizeSquared();
    for (size_t s = 0; s < std::max<size_t>(draw.Mesh->Sections.size(), 1); ++s) {
      const int mi = SectionOf(*draw.Mesh, s).MaterialIndex;
      MaterialInterface* mat = mi >= 0 && static_cast<size_t>(mi) < draw.Materials.size()
                                   ? draw.Materials[static_cast<size_t>(mi)]
                                   : nullptr;
      Material* root = mat != nullptr ? mat->GetBaseMaterial() : nullptr;
      const bool blended =
          root != nullptr && (root->Blend == BlendMode::Translucent || root->Blend == BlendMode::Additive);
      if (draw.bDecal) {
        decals.push_back({&draw, s, distance});
      } else {
        (blended ? translucent : opaque).push_back({&draw, s, distance});
      }
    }
  }
  // Opaque surfaces near to far, so that the depth test rejects hidden pixels before they are
  // shaded (the pixel shader is the cost on software GL).
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Pending& x, const Pending& y) { return x.Distance < y.Distance; });
  glDisable(GL_BLEND);
  for (const Pending& p : opaque) {
    bindDraw(*p.Draw);
    drawSection(*p.Draw, p.Section);
  }
  // Decals over the opaque surfaces, in the order they came, without writing depth.
  if (!decals.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    for (const Pending& p : decals) {
      bindDraw(*p.Draw);
      drawSection(*p.Draw, p.Section);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
  }
  // Translucent surfaces after the opaque ones, far to near, without writing depth.
  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const Pending& x, const Pending& y) { return x.Distance > y.Distance; });
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const Pending& p : translucent) {
    const bool additive = p.Draw->Materials[static_cast<size_t>(SectionOf(*p.Draw->Mesh, p.Section).MaterialIndex)]
                              ->GetBaseMaterial()
                              ->Blend == BlendMode::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    bindDraw(*p.Draw);
    drawSection(*p.Draw, p.Section);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

Canvas& GLRenderer::GetCanvas() { return Data->CanvasObj; }

void GLRenderer::FlushCanvas() {
  Impl& d = *Data;
  if (d.CanvasVerts.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
  glViewport(0, 0, Width, Height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.CanvasProgram);
  glUniform2f(glGetUniformLocation(d.CanvasProgram, "uSize"), static_cast<float>(Width), static_cast<float>(Height));
  glUniform1i(glGetUniformLocation(d.CanvasProgram, "uTex"), 0);
  const GLint mode = glGetUniformLocation(d.CanvasProgram, "uMode");
  glBindVertexArray(d.CanvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.CanvasVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.CanvasVerts.size() * sizeof(CanvasVertex)),
               d.CanvasVerts.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const CanvasBatch& b : d.Batches) {
    glUniform1i(mode, b.Mode);
    glBindTexture(GL_TEXTURE_2D, b.Texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.First), static_cast<GLsizei>(b.Count));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  d.CanvasVerts.clear();
  d.Batches.clear();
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

void GLRenderer::Finish() { glFinish(); }
