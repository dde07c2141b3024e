// The OpenGL 3.3 back end: runs the queued render-target work, draws meshes
// with the built-in material shaders into an offscreen frame buffer (or a
// scene capture's target) pass by pass, then the 2D canvas over it, and shows
// or reads back the frame, keeping at most two frames queued on the GPU.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Render/Canvas.h"
#include "Render/Renderer.h"
#include "Render/SceneDraw.h"

class TextureRenderTarget2D;

// Where a scene goes instead of the frame: a render target, optionally keeping only what lies
// on the side of a plane its normal points to.
struct SceneCaptureTarget {
  TextureRenderTarget2D* Target = nullptr;
  bool bClipPlane = false;
  Vector ClipBase;
  Vector ClipNormal{0, 0, 1};
  // Only this part of the target is drawn (fractions from its top left: x0, y0, x1, y1).
  bool bRestrictToRect = false;
  float Rect[4] = {0, 0, 1, 1};
};

class GLCanvas;
struct ScenePass;

class GLRenderer : public Renderer {
 public:
  GLRenderer();
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Needs a current GL 3.3 core context; false and a reason when the shaders fail.
  bool Initialize(std::string& error);
  // Starts a frame: compiles shaders someone waits for, frees what belonged to objects that
  // are gone and runs the queued render-target work, in the order it was queued.
  void BeginFrame(int width, int height) override;
  // A scene whose views this renderer draws (while it lives).
  std::unique_ptr<RenderScene> CreateScene() override;
  // The scene into the frame, or into a capture's target (linear colour, its own size).
  void DrawScene(const SceneView& view, const SceneLighting& lighting, const std::vector<MeshDraw>& draws,
                 const SceneCaptureTarget* capture = nullptr);
  // The canvas for this frame's 2D layer; drawn when the frame ends.
  Canvas& GetCanvas() override;
  void FlushCanvas() override;
  // Fences the frame and waits for the one two frames back, so the GPU's queue stays short.
  void EndFrame() override;
  // Frames handed to the GPU that may not be finished yet.
  int GetFramesInFlight() const;
  // Copies the frame to the window's back buffer.
  void PresentToWindow(int windowWidth, int windowHeight);
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  // A render target's pixels as RGBA floats, rows from the bottom (tests); false when it
  // has no storage yet.
  bool ReadTarget(TextureRenderTarget2D* target, std::vector<float>& rgba);

  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();
  uint64_t GetTrianglesLastFrame() const { return Triangles; }
  // Draw calls of the last frame's scene passes, the shadow maps' included.
  uint64_t GetDrawCallsLastFrame() const { return DrawCalls; }
  // With timing on, each pass waits for the GPU at its end and its time is added to its
  // name's total in milliseconds (benchmarks: each pass's share of the frame).
  void SetPassTiming(bool on) { bPassTiming = on; }
  std::map<std::string, double>& GetPassTimes() { return PassTimes; }

  // Whether the frame's view lays its opaque depth down before shading (see GLOverdrawGauge),
  // and the overdraw it last measured.
  bool IsDepthPrepassOn() const;
  float GetMeasuredOverdraw() const;

  struct Impl;

 private:
  void RunTargetCommands();
  // The passes of a scene, in the order DrawScene runs them.
  void BeginScenePass(ScenePass& pass);
  void SortDraws(ScenePass& pass, const std::vector<MeshDraw>& draws);
  void DrawOpaquePass(ScenePass& pass);
  void DrawDepthPrepass(ScenePass& pass);
  void DrawDecalPass(ScenePass& pass);
  void DrawSkyPass(ScenePass& pass);
  void DrawTranslucentPass(ScenePass& pass);
  void EndScenePass(ScenePass& pass);
  double PassClock() const;
  void EndTimedPass(const char* name, double startSeconds);

  std::unique_ptr<Impl> Data;
  uint64_t Triangles = 0;
  uint64_t DrawCalls = 0;
  bool bPassTiming = false;
  std::map<std::string, double> PassTimes;
  // Scenes made by this renderer see it through this; it is emptied when the renderer goes.
  std::shared_ptr<GLRenderer*> Self;
};
