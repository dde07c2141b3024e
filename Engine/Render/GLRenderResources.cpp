// What the GL renderer uploads and makes: meshes, image textures, render
// target storage, the built-in noise and white textures, and freeing them
// when their objects are gone.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Render/Font.h"
#include "Render/GLRendererImpl.h"
#include "Render/MipChain.h"
#include "Render/RenderCommands.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "Render/TextureRenderTarget2D.h"

namespace {

// Turns meshes, images, render targets, fonts and instance sets into GL objects on first use and
// keeps them in maps keyed by the object's address. Meshes, images and targets carry a revision:
// while it matches, the lookup returns what is cached, and otherwise the data goes up again under
// the same GL names. Fonts and instance sets are uploaded once. ReleaseForgotten has to run before
// a frame's lookups, since a new object may get the address of one that is gone. The texture
// lookups bind on whichever unit is active, so callers select the unit first.
constexpr int kNoiseSize = 64;

// The 64 x 64 lattice of the value noise, 0..1.
std::vector<float> NoiseLattice() {
  // A linear congruential generator with a fixed seed, so the noise is the same on every run. The
  // unsigned state wraps at 32 bits by design.
  std::vector<float> lattice(kNoiseSize * kNoiseSize);
  uint32_t state = 0x2545F491u;
  for (float& v : lattice) {
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, and drops the low ones, which repeat
    // soonest in such a generator. The largest result is 16777215 / 16777216, just under 1.
    v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  return lattice;
}

// The lattice smoothly interpolated at (x, y) in cells; it tiles every 64 cells.
float ValueNoise(const std::vector<float>& lattice, double x, double y) {
  // % keeps the sign in C++, hence the second step: -1 gives -1 + 64 = 63, and 64 gives 0.
  const auto at = [&](long cx, long cy) {
    const long n = kNoiseSize;
    return lattice[static_cast<size_t>(((cy % n + n) % n) * n + (cx % n + n) % n)];
  };
  // Floor rather than a cast, which would round toward zero: -0.25 belongs to cell -1 at fraction
  // 0.75.
  const double fx0 = std::floor(x), fy0 = std::floor(y);
  const auto cx = static_cast<long>(fx0), cy = static_cast<long>(fy0);
  auto fx = static_cast<float>(x - fx0), fy = static_cast<float>(y - fy0);
  // Eases the fraction so the slope is zero at lattice points and cell borders show no crease:
  // 0.25 becomes 0.0625 * 2.5 = 0.15625.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * fx;
  const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * fx;
  return top + (bottom - top) * fy;
}

// Rounds to the nearest step: 0.5 is 127.5 and becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Value noise at 4 texels a cell.
std::vector<uint8_t> MakeNoise(const std::vector<float>& lattice) {
  // 256 texels a side. The last one sits at 63.75 cells, between lattice column 63 and column 0,
  // so the edges join.
  constexpr int kUp = 4, kSize = kNoiseSize * kUp;
  std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      out[static_cast<size_t>(y) * kSize + x] = Byte(ValueNoise(lattice, double(x) / kUp, double(y) / kUp));
    }
  }
  return out;
}

// Cloud: three octaves of the noise (1, 3 and 7 times as fine, weighed 0.55, 0.3 and 0.15)
// summed into one texture that tiles like the noise, so cloud costs one read, not three.
constexpr int kCloudSize = 512;
// A texel is 64 / 512 = 0.125 cell. Across the texture the octaves span 64, 192 and 448 cells, all
// multiples of 64, so it tiles whatever the offsets; a fractional scale would leave a seam. The
// weights add up to 1, which keeps the sum in range.
std::vector<uint8_t> MakeCloudNoise(const std::vector<float>& lattice) {
  std::vector<uint8_t> out(static_cast<size_t>(kCloudSize) * kCloudSize);
  const double cells = static_cast<double>(kNoiseSize) / kCloudSize;
  for (int y = 0; y < kCloudSize; ++y) {
    for (int x = 0; x < kCloudSize; ++x) {
      const double u = x * cells, v = y * cells;
      const float n = ValueNoise(lattice, u, v) * 0.55f + ValueNoise(lattice, u * 3 + 19.8, v * 3 + 11.0) * 0.3f +
                      ValueNoise(lattice, u * 7 + 42.9, v * 7 + 25.6) * 0.15f;
      out[static_cast<size_t>(y) * kCloudSize + x] = Byte(n);
    }
  }
  return out;
}

// The levels below the bound texture's level 0, made here rather than by the driver.
void UploadMips(const uint8_t* base, int width, int height, int channels, GLint internal, GLenum format, bool srgb) {
  // Rows are tightly packed. The default alignment of 4 would misread one-channel levels 2 or 1
  // texels wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint level = 1;
  for (const MipLevel& m : MipChain::Build(base, width, height, channels, srgb)) {
    glTexImage2D(GL_TEXTURE_2D, level++, internal, m.Width, m.Height, 0, format, GL_UNSIGNED_BYTE, m.Texels.data());
  }
  // The loop leaves level one past the last upload. Naming the last level keeps the texture
  // complete even if the chain stops before 1 x 1; with no levels below the base this sets 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
}

// Wrap leaves the switch for the last return, so a value outside the enum repeats too.
GLint AddressMode(TextureAddress a) {
  switch (a) {
    case TextureAddress::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureAddress::Mirror:
      return GL_MIRRORED_REPEAT;
    case TextureAddress::Wrap:
      break;
  }
  return GL_REPEAT;
}

// The three results go together: glTexImage2D checks that format and type suit the internal format
// even when no texels are passed. Half-float RGBA is also the answer for an unlisted value.
void FormatOf(TextureRenderTargetFormat f, GLint& internal, GLenum& format, GLenum& type) {
  switch (f) {
    case RTF_R8:
      internal = GL_R8, format = GL_RED, type = GL_UNSIGNED_BYTE;
      return;
    case RTF_RGBA8:
      internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE;
      return;
    case RTF_RGBA32f:
      internal = GL_RGBA32F, format = GL_RGBA, type = GL_FLOAT;
      return;
    case RTF_RGBA16f:
      break;
  }
  internal = GL_RGBA16F, format = GL_RGBA, type = GL_HALF_FLOAT;
}

// Twelve triangles, each counter-clockwise seen from outside.
std::unique_ptr<StaticMesh> MakeDecalBox() {
  // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (50, -50, 50). Three faces
  // share a corner, so its normal points out along the diagonal.
  auto box = std::make_unique<StaticMesh>();
  for (int i = 0; i < 8; ++i) {
    box->Positions.emplace_back((i & 1) != 0 ? 50 : -50, (i & 2) != 0 ? 50 : -50, (i & 4) != 0 ? 50 : -50);
    box->Normals.push_back(box->Positions.back().GetSafeNormal());
    box->UVs.insert(box->UVs.end(), {0.0f, 0.0f});
  }
  // Corners by bits (x, y, z); each face listed counter-clockwise around its outward normal.
  const uint32_t faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  // Each face splits along its first diagonal: {1, 3, 7, 5} gives 1, 3, 7 and 1, 7, 5. The order
  // matters, because the decal pass culls by winding.
  for (const auto& f : faces) box->Indices.insert(box->Indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  box->ComputeBounds();
  return box;
}

}  // namespace

// Ownership passes from the unique_ptr to the plain pointer, which the destructor deletes. The box
// is CPU data here; MeshFor uploads it when a decal is first drawn.
GLRenderer::Impl::Impl() { DecalBox = MakeDecalBox().release(); }

GLRenderer::Impl::~Impl() { delete DecalBox; }

// Call once, with a context current. Both noises come from one lattice, and the wrap mode stays at
// GL's default, repeat, which their tiling relies on.
void GLRenderer::Impl::MakeBuiltInTextures() {
  const std::vector<float> lattice = NoiseLattice();
  const auto upload = [](GLuint& tex, const std::vector<uint8_t>& texels, int size) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    UploadMips(texels.data(), size, size, 1, GL_R8, GL_RED, false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  };
  upload(NoiseTex, MakeNoise(lattice), kNoiseSize * 4);
  upload(CloudNoiseTex, MakeCloudNoise(lattice), kCloudSize);
  // Stands in where TextureOf returns 0: multiplying by it changes nothing.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &WhiteTex);
  glBindTexture(GL_TEXTURE_2D, WhiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Ends on unit 0, so that later binds do not replace a noise texture.
void GLRenderer::Impl::BindNoise() const {
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, NoiseTex);
  glActiveTexture(GL_TEXTURE0 + kCloudNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, CloudNoiseTex);
  glActiveTexture(GL_TEXTURE0);
}

// A new entry starts at 0, and the name is written into the map through the reference. No revision
// is checked, so the atlas must be ready before the first call.
GLuint GLRenderer::Impl::FontTexture(Font* font) {
  // Kept by the renderer, not the font: a font outlives every renderer (and its context).
  GLuint& t = FontTextures[font];
  if (t != 0) return t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->GetAtlasWidth(), font->GetAtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font->GetAtlas().data());
  // Only level 0 exists, and GL's default filter, which reads mipmaps, would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return t;
}

// From 3 up, two mip levels are blended, at up to eight texels a read; below that the nearest
// level alone is read, at four.
GLint TextureMinFilterFor(int textureQuality) {
  return textureQuality >= 3 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Returns 0 for null, an image without pixels, a texture of another kind, or the target being
// drawn; BindParameters then binds white.
GLuint GLRenderer::Impl::TextureOf(Texture* texture, const TextureRenderTarget2D* drawingInto, GLint minFilter) {
  if (texture == nullptr) return 0;
  if (auto* target = dynamic_cast<TextureRenderTarget2D*>(texture)) {
    // Sampling the texture that is attached to the current frame buffer is undefined in GL.
    if (target == drawingInto) return 0;
    return TargetFor(*target).Texture;
  }
  const auto* image = dynamic_cast<const Texture2D*>(texture);
  if (image == nullptr || image->Pixels.empty()) return 0;
  GpuTexture& slot = Textures[image];
  // The filter is compared as well, since the quality setting can change between frames; that
  // alone resets one parameter and uploads nothing.
  if (slot.Id != 0 && slot.Revision == image->Revision && slot.MinFilter == minFilter) return slot.Id;
  if (slot.Id == 0) glGenTextures(1, &slot.Id);
  glBindTexture(GL_TEXTURE_2D, slot.Id);
  if (slot.Revision != image->Revision) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL decodes this format to linear when sampling, so the mips are also built with srgb set.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image->SizeX, image->SizeY, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->Pixels.data());
    UploadMips(image->Pixels.data(), image->SizeX, image->SizeY, 4, GL_SRGB8_ALPHA8, GL_RGBA, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    slot.Revision = image->Revision;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  slot.MinFilter = minFilter;
  return slot.Id;
}

// While the revision holds, the target keeps what was drawn into it. A new revision remakes the
// storage and clears it.
GpuTarget& GLRenderer::Impl::TargetFor(TextureRenderTarget2D& target) {
  GpuTarget& g = Targets[&target];
  if (g.Texture != 0 && g.Revision == target.Revision) {
    // Address modes may change at any time.
    if (g.WrapS != AddressMode(target.AddressX) || g.WrapT != AddressMode(target.AddressY)) {
      // Set on the existing texture, since remaking the storage would lose its contents.
      g.WrapS = AddressMode(target.AddressX);
      g.WrapT = AddressMode(target.AddressY);
      glBindTexture(GL_TEXTURE_2D, g.Texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, g.WrapS);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, g.WrapT);
    }
    return g;
  }
  if (g.Texture == 0) {
    glGenTextures(1, &g.Texture);
    glGenFramebuffers(1, &g.Fbo);
  }
  GLint internal = GL_RGBA16F;
  GLenum format = GL_RGBA, type = GL_HALF_FLOAT;
  FormatOf(target.RenderTargetFormat, internal, format, type);
  g.Width = std::max(target.SizeX, 1);
  g.Height = std::max(target.SizeY, 1);
  glBindTexture(GL_TEXTURE_2D, g.Texture);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, g.Width, g.Height, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.WrapS = AddressMode(target.AddressX);
  g.WrapT = AddressMode(target.AddressY);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, g.WrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, g.WrapT);
  // BindParameters can arrive here through TextureOf with another frame buffer bound.
  GLint previous = 0, viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, g.Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.Texture, 0);
  // The depth buffer has to follow the new size, or drawing would be limited to the area both
  // cover. It stays attached, as its name does not change.
  if (g.Depth != 0) {
    glBindRenderbuffer(GL_RENDERBUFFER, g.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.Width, g.Height);
  }
  // New storage starts as the target's clear colour rather than whatever memory held.
  glViewport(0, 0, g.Width, g.Height);
  glClearColor(target.ClearColor.R, target.ClearColor.G, target.ClearColor.B, target.ClearColor.A);
  glClear(GL_COLOR_BUFFER_BIT);
  // Storage can be made in the middle of a pass; the pass goes on where it was.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  g.Revision = target.Revision;
  return g;
}

// Made when a scene capture first needs it; targets that only take full-target materials go
// without. TargetFor must run first to set the size. When it makes the buffer, the target's frame
// buffer is left bound.
void GLRenderer::Impl::EnsureTargetDepth(GpuTarget& target) {
  if (target.Depth != 0) return;
  glGenRenderbuffers(1, &target.Depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.Depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width, target.Height);
  glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.Depth);
}

void GLRenderer::Impl::EnsureDecalDepth(int width, int height) {
  if (DecalDepthTex != 0 && DecalDepthW == width && DecalDepthH == height) return;
  if (DecalDepthTex == 0) {
    glGenTextures(1, &DecalDepthTex);
    glGenFramebuffers(1, &DecalDepthFbo);
  }
  glBindTexture(GL_TEXTURE_2D, DecalDepthTex);
  // The decal pass fills this by a depth blit, which GL allows only between equal depth formats,
  // so it must stay the same as the scene, frame and target depth buffers.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Averaging depths across an edge would give a point on neither surface.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, DecalDepthFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, DecalDepthTex, 0);
  // There is no colour attachment, and GL 3.3 counts the frame buffer incomplete while a draw or
  // read buffer names one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  DecalDepthW = width;
  DecalDepthH = height;
}

GpuMesh& GLRenderer::Impl::MeshFor(const StaticMesh& mesh) {
  GpuMesh& g = Meshes[&mesh];
  // The array name is tested too, as a new entry's revision might happen to match.
  if (g.Revision == mesh.Revision && g.Vao != 0) return g;
  if (g.Vao == 0) {
    glGenVertexArrays(1, &g.Vao);
    glGenBuffers(1, &g.Vbo);
    glGenBuffers(1, &g.Ibo);
    glGenBuffers(1, &g.InstanceVbo);
  }
  // Eight floats a vertex: position, normal, UV. Missing normals become straight up and missing
  // UVs 0; a pair is read only if its second half exists, so vertex 4 needs at least 10 UV values.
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
  // Bound before the index buffer, because that binding is stored in the vertex array.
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
  // The instance attributes read whichever set's buffer a draw binds.
  glBindBuffer(GL_ARRAY_BUFFER, g.InstanceVbo);
  // Attributes 3 to 5 are the three rows of an instance's matrix, 48 bytes in all. Divisor 1 moves
  // them on once per instance, not per vertex.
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

// Uploaded on first use and not compared again, so a set must not change after it is first drawn.
GLuint GLRenderer::Impl::InstancesFor(const RenderInstanceSet& set) {
  GLuint& vbo = InstanceSets[&set];
  if (vbo != 0) return vbo;
  std::vector<float> rows;
  rows.reserve(set.size() * 12);
  const double origin[3] = {set.Origin.X, set.Origin.Y, set.Origin.Z};
  for (const auto& m : set.Rows) {
    // Entries 3, 7 and 11 are the translation. Subtracting the origin in double keeps small
    // offsets: 1000000.01 less 1000000 leaves 0.01, which a float of the full value would round
    // away. The draw adds the origin back relative to the camera.
    for (size_t k = 0; k < 12; ++k) rows.push_back(static_cast<float>(k % 4 == 3 ? m[k] - origin[k / 4] : m[k]));
  }
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rows.size() * sizeof(float)), rows.data(), GL_STATIC_DRAW);
  return vbo;
}

// The addresses serve only as keys and are not dereferenced, as their objects are gone. Nothing
// says which kind each one was, so it is looked up in all four maps.
void GLRenderer::Impl::ReleaseForgotten() {
  for (const void* gone : RenderCommands::TakeForgottenResources()) {
    if (auto it = InstanceSets.find(static_cast<const RenderInstanceSet*>(gone)); it != InstanceSets.end()) {
      glDeleteBuffers(1, &it->second);
      InstanceSets.erase(it);
    }
    if (auto it = Meshes.find(static_cast<const StaticMesh*>(gone)); it != Meshes.end()) {
      const GLuint buffers[3] = {it->second.Vbo, it->second.Ibo, it->second.InstanceVbo};
      glDeleteBuffers(3, buffers);
      glDeleteVertexArrays(1, &it->second.Vao);
      Meshes.erase(it);
    }
    if (auto it = Textures.find(static_cast<const Texture*>(gone)); it != Textures.end()) {
      glDeleteTextures(1, &it->second.Id);
      Textures.erase(it);
    }
    if (auto it = Targets.find(static_cast<const TextureRenderTarget2D*>(gone)); it != Targets.end()) {
      glDeleteTextures(1, &it->second.Texture);
      glDeleteFramebuffers(1, &it->second.Fbo);
      if (it->second.Depth != 0) glDeleteRenderbuffers(1, &it->second.Depth);
      Targets.erase(it);
    }
  }
}
