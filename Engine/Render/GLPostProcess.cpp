// Bloom and tone mapping: a bright-pass at half size, blurred copies at a
// quarter (and an eighth) of the frame, then exposure and the filmic curve
// into the frame's 8-bit buffer.
#include "Render/GLPostProcess.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

#include "Core/Misc/Log.h"
#include "Render/GLMaterialPrograms.h"

namespace {

// Shaders and passes that carry the linear scene to the display. Begin hands out the Scene surface
// to draw into; Finish then reads it through bright-pass, downsample and blur, and writes the
// tone-mapped sum to the frame buffer it is given. Finish takes its size from Scene, so Begin has
// to come first, with the same settings. The surfaces and programs are made on first use and kept
// between frames, and a change of size gives a surface new storage under the same GL names.
const char* kToneCurve = R"(
// Linear to sRGB with square roots only (pow is a slow polynomial on software GL).
vec3 ToSrgb(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c, 0.0, 1.0);
}
// Straight up to 0.6, then a shoulder that rolls off toward white. The brightest channel
// sets the curve and the others follow it, so a colour keeps its hue as it brightens; only
// the very brightest light bleaches a little toward white, as film does.
vec3 Filmic(vec3 c) {
  c = max(c, vec3(0.0));
  float m = max(max(c.r, c.g), c.b);
  const float k = 0.6;
  float t = m <= k ? m : k + (1.0 - k) * (1.0 - exp(-(m - k) / (1.0 - k)));
  vec3 hue = c * (t / max(m, 1e-5));
  return mix(hue, vec3(t), smoothstep(4.0, 24.0, m) * 0.35);
}
)";

// One triangle that covers the viewport, made from the vertex number alone: ids 0, 1 and 2 give p
// = (0,0), (2,0), (0,2), hence corners (-1,-1), (3,-1), (-1,3). It reads no buffer, but a core
// profile still needs a vertex array bound, which is what emptyVao is for.
const char* kFullScreenVS = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// Four bilinear taps (a 4 x 4 box) of what is brighter than 1, keeping its hue.
const char* kPrefilterFS = R"(#version 330 core
in vec2 vUV; out vec4 oColor;
uniform sampler2D uSource; uniform vec2 uTexel;
vec3 Bright(vec3 c) {
  float m = max(max(c.r, c.g), c.b);
  return c * (max(m - 1.0, 0.0) / max(m, 1e-4));
}
void main() {
  vec3 c = Bright(texture(uSource, vUV + uTexel * vec2(-1.0, -1.0)).rgb) +
           Bright(texture(uSource, vUV + uTexel * vec2(1.0, -1.0)).rgb) +
           Bright(texture(uSource, vUV + uTexel * vec2(-1.0, 1.0)).rgb) +
           Bright(texture(uSource, vUV + uTexel * vec2(1.0, 1.0)).rgb);
  oColor = vec4(min(c * 0.25, vec3(64.0)), 1.0);
})";

// uTexel is one texel of the source. With a target half the source's size, each tap falls where
// four texels meet, so four reads average a 4 x 4 box.
const char* kDownsampleFS = R"(#version 330 core
in vec2 vUV; out vec4 oColor;
uniform sampler2D uSource; uniform vec2 uTexel;
void main() {
  vec3 c = texture(uSource, vUV + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUV + uTexel * vec2(1.0, -1.0)).rgb +
           texture(uSource, vUV + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUV + uTexel * vec2(1.0, 1.0)).rgb;
  oColor = vec4(c * 0.25, 1.0);
})";

// Nine Gaussian taps along one axis in five bilinear reads.
const char* kBlurFS = R"(#version 330 core
in vec2 vUV; out vec4 oColor;
uniform sampler2D uSource; uniform vec2 uTexel;
void main() {
  vec3 c = texture(uSource, vUV).rgb * 0.227027;
  c += (texture(uSource, vUV + uTexel * 1.384615).rgb + texture(uSource, vUV - uTexel * 1.384615).rgb) * 0.316216;
  c += (texture(uSource, vUV + uTexel * 3.230769).rgb + texture(uSource, vUV - uTexel * 3.230769).rgb) * 0.070270;
  oColor = vec4(c, 1.0);
})";

// Has no #version line because Compile puts that and the tone curve in front of it. Bloom is added
// before exposure, so both scale together. With two levels, a value of 1 in both copies gives (1 +
// 1) * 0.6 = 1.2, then 0.72 at strength 0.6.
const char* kToneMapFS = R"(
in vec2 vUV; out vec4 oColor;
uniform sampler2D uSource; uniform sampler2D uBloom1; uniform sampler2D uBloom2;
uniform float uExposure; uniform float uBloomStrength; uniform int uBloomLevels;
void main() {
  vec3 c = texture(uSource, vUV).rgb;
  if (uBloomLevels > 0) {
    vec3 b = texture(uBloom1, vUV).rgb;
    if (uBloomLevels > 1) b = (b + texture(uBloom2, vUV).rgb) * 0.6;
    c += b * uBloomStrength;
  }
  oColor = vec4(ToSrgb(Filmic(c * uExposure)), 1.0);
})";

// A failure is logged and comes back as 0, which Compile turns into false.
GLuint Link(const char* fs) {
  std::string error;
  const GLuint p = GLLinkProgram(kFullScreenVS, fs, error);
  if (p == 0) Log::Error("post-process shader does not compile: %s", error.c_str());
  return p;
}

// Takes the size of the texture being read, not of the one drawn into. glUniform2f writes to the
// program in use, so the program must be made current before this call.
void SetTexel(GLuint program, int width, int height) {
  glUniform2f(glGetUniformLocation(program, "uTexel"), 1.0f / static_cast<float>(std::max(width, 1)),
              1.0f / static_cast<float>(std::max(height, 1)));
}

}  // namespace

// A quality of 5 clamps to 3 and gets the buffer; 2, or -1 clamped to 0, gets the defaults, with
// which Begin returns 0 and Finish does nothing.
PostProcessSettings PostProcessSettingsFor(int quality) {
  // Below Epic each surface goes through the curve as it is drawn: a linear scene buffer and
  // its full-frame passes cost about a fifth of the frame on software GL.
  if (std::clamp(quality, 0, 3) < 3) return {};
  return {true, 2, 0.6f};
}

// The same text Compile builds into the tone-map program, so surfaces that apply it themselves
// match the buffered path. It carries no #version line; the shader that includes it must put one
// first.
const char* GLToneCurveSource() { return kToneCurve; }

// Needs the GL context current. Names still 0 were never made and are skipped.
GLPostProcess::~GLPostProcess() {
  for (Surface* s : {&Scene, &Half, &Quarter, &QuarterBlur, &Eighth, &EighthBlur}) {
    if (s->Texture != 0) glDeleteTextures(1, &s->Texture);
    if (s->Fbo != 0) glDeleteFramebuffers(1, &s->Fbo);
    if (s->Depth != 0) glDeleteRenderbuffers(1, &s->Depth);
  }
  for (GLuint p : {Prefilter, Downsample, Blur, ToneMap}) {
    if (p != 0) glDeleteProgram(p);
  }
}

// Tries once and remembers the outcome: a program that fails stays 0, so later calls return false
// without compiling and logging again each frame.
bool GLPostProcess::Compile() {
  if (!bTriedCompile) {
    bTriedCompile = true;
    Prefilter = Link(kPrefilterFS);
    Downsample = Link(kDownsampleFS);
    Blur = Link(kBlurFS);
    ToneMap = Link((std::string("#version 330 core\n") + kToneCurve + kToneMapFS).c_str());
    if (ToneMap != 0) {
      // Sampler units are stored in the program, so setting them once is enough. The other three
      // programs read only uSource, whose default is already unit 0.
      glUseProgram(ToneMap);
      glUniform1i(glGetUniformLocation(ToneMap, "uSource"), 0);
      glUniform1i(glGetUniformLocation(ToneMap, "uBloom1"), 1);
      glUniform1i(glGetUniformLocation(ToneMap, "uBloom2"), 2);
      glUseProgram(0);
    }
  }
  return Prefilter != 0 && Downsample != 0 && Blur != 0 && ToneMap != 0;
}

// Makes the surface on first use and gives it new storage when the size differs. When it does so,
// it leaves the surface's texture and frame buffer bound, so callers bind their own target
// afterwards. A surface must be asked for with the same depth flag each time, since the
// renderbuffer's name is made only with the texture.
void GLPostProcess::Ensure(Surface& s, int width, int height, bool depth) {
  // A quarter of a 3-pixel side is 0 in integers; a surface without area could not be a complete
  // frame buffer.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (s.Texture != 0 && s.Width == width && s.Height == height) return;
  if (s.Texture == 0) {
    glGenTextures(1, &s.Texture);
    glGenFramebuffers(1, &s.Fbo);
    if (depth) glGenRenderbuffers(1, &s.Depth);
  }
  glBindTexture(GL_TEXTURE_2D, s.Texture);
  // Half floats keep light above 1, which the bright-pass depends on: an 8-bit buffer would cut it
  // off at 1 and leave no bloom.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Blur taps reach past the border; repeating would bring light in from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, s.Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.Texture, 0);
  if (depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, s.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.Depth);
  }
  s.Width = width;
  s.Height = height;
}

// Returns 0 also when a shader fails, so the caller falls back to drawing into the frame. It
// neither clears the buffer nor sets the viewport.
uint32_t GLPostProcess::Begin(int width, int height, const PostProcessSettings& settings) {
  if (!settings.bSceneBuffer || !Compile()) return 0;
  Ensure(Scene, width, height, true);
  return Scene.Fbo;
}

// The program's uTexel must be set beforehand. The source must not be the texture of the surface
// drawn into, as GL leaves reading and writing one texture in a draw undefined.
void GLPostProcess::Pass(uint32_t program, Surface& into, uint32_t source, uint32_t emptyVao) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.Fbo);
  glViewport(0, 0, into.Width, into.Height);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLPostProcess::Finish(uint32_t frameFbo, float exposure, const PostProcessSettings& settings, uint32_t emptyVao) {
  if (!settings.bSceneBuffer || Scene.Fbo == 0 || !Compile()) return;
  // Blending or depth testing left over from the scene could mix or drop the full-screen triangle.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const int w = Scene.Width, h = Scene.Height;
  const int levels = std::clamp(settings.BloomLevels, 0, 2);
  if (levels > 0) {
    // A 1920 x 1080 scene gives 960 x 540, then 480 x 270, and 240 x 135 for the eighth.
    Ensure(Half, w / 2, h / 2, false);
    Ensure(Quarter, w / 4, h / 4, false);
    Ensure(QuarterBlur, w / 4, h / 4, false);
    glUseProgram(Prefilter);
    SetTexel(Prefilter, w, h);
    Pass(Prefilter, Half, Scene.Texture, emptyVao);
    glUseProgram(Downsample);
    SetTexel(Downsample, Half.Width, Half.Height);
    Pass(Downsample, Quarter, Half.Texture, emptyVao);
    // Blurs across into tmp, then down back into a, so the result ends in a's own texture. Both
    // must be the same size.
    const auto blur = [&](Surface& a, Surface& tmp) {
      glUseProgram(Blur);
      glUniform2f(glGetUniformLocation(Blur, "uTexel"), 1.0f / static_cast<float>(a.Width), 0.0f);
      Pass(Blur, tmp, a.Texture, emptyVao);
      glUniform2f(glGetUniformLocation(Blur, "uTexel"), 0.0f, 1.0f / static_cast<float>(a.Height));
      Pass(Blur, a, tmp.Texture, emptyVao);
    };
    blur(Quarter, QuarterBlur);
    if (levels > 1) {
      Ensure(Eighth, w / 8, h / 8, false);
      Ensure(EighthBlur, w / 8, h / 8, false);
      // Starts from the quarter copy after its blur, so this level spreads wider.
      glUseProgram(Downsample);
      SetTexel(Downsample, Quarter.Width, Quarter.Height);
      Pass(Downsample, Eighth, Quarter.Texture, emptyVao);
      blur(Eighth, EighthBlur);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
  glViewport(0, 0, w, h);
  glUseProgram(ToneMap);
  glUniform1f(glGetUniformLocation(ToneMap, "uExposure"), exposure);
  glUniform1f(glGetUniformLocation(ToneMap, "uBloomStrength"), settings.BloomStrength);
  glUniform1i(glGetUniformLocation(ToneMap, "uBloomLevels"), levels);
  glActiveTexture(GL_TEXTURE1);
  // The shader gets the same clamped level count, so it does not sample a copy that was not drawn
  // this time.
  glBindTexture(GL_TEXTURE_2D, levels > 0 ? Quarter.Texture : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, levels > 1 ? Eighth.Texture : 0);
  // Unit 0 comes last, so it is the active one for the code that follows.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Scene.Texture);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glUseProgram(0);
  // With the mask off, a later clear of the depth buffer would have no effect.
  glDepthMask(GL_TRUE);
}
