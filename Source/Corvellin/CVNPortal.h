// A doorway that shows another place and leads there: a picture of the far side, rendered each frame.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialInterface.h"
#include "Render/StaticMesh.h"
#include "Render/TextureRenderTarget2D.h"

// Joins two mouths in one actor: the first stands at the actor's location, the second at that
// location plus Delta, and both share its rotation. The sizes shape the boxes once in BeginPlay,
// while Tick reads them again for its crossing test.
class CVNPortal : public Actor {
  CVN_CLASS(CVNPortal, Actor)
 public:
  CVNPortal();
  ~CVNPortal() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  Vector Delta;
  float HalfWidth = 49.5f;
  float Height = 215.0f;
  float Bottom = 10.0f;
  float Depth = 60.0f;
  // Counts while the first mouth is the nearer one; RangeIn counts at the second.
  float RangeOut = 6000.0f;
  float RangeIn = 8000.0f;
  MaterialInterface* PortalMaterial = nullptr;
  StaticMesh* BoxMesh = nullptr;
  StaticMeshComponent* MeshA = nullptr;
  StaticMeshComponent* MeshB = nullptr;
  SceneCaptureComponent2D* Capture = nullptr;
  TextureRenderTarget2D* Target = nullptr;
  MaterialInstanceDynamic* Mid = nullptr;
  bool bNearB = false;
  bool bHavePrevSide = false;
  bool bPrevNearB = false;
  // Holds a usable distance only while bHavePrevSide is true.
  float PrevSide = 0;
  int32_t LastSize[2] = {0, 0};

 private:
  StaticMeshComponent* CreateMouthMesh(const std::string& MouthName);
};
