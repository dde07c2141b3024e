// The 2D scene capture's settings; the viewport renders it with the frame.
#include "Framework/SceneCaptureComponent2D.h"

// Describes the 2D capture's field of view and clip plane as editable properties on a class
// derived from SceneCaptureComponent. The builder runs on the first call and later calls return
// the same Class. The render target, post-process settings and capture rectangle are not among the
// listed properties.
Class* SceneCaptureComponent2D::StaticClass() {
  static Class* C = ClassBuilder<SceneCaptureComponent2D, SceneCaptureComponent>("/Script/Engine",
                                                                                 "SceneCaptureComponent2D", "Engine")
                        .Prop("FOVAngle", &SceneCaptureComponent2D::FOVAngle, CPF_Edit)
                        .Prop("bEnableClipPlane", &SceneCaptureComponent2D::bEnableClipPlane, CPF_Edit)
                        .Prop("ClipPlaneBase", &SceneCaptureComponent2D::ClipPlaneBase, CPF_Edit)
                        .Prop("ClipPlaneNormal", &SceneCaptureComponent2D::ClipPlaneNormal, CPF_Edit)
                        .Build();
  return C;
}

SceneCaptureComponent2D::SceneCaptureComponent2D() = default;
SceneCaptureComponent2D::~SceneCaptureComponent2D() = default;
