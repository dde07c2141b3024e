// Two doorways joined into one: each mouth shows what lies beyond the other,
// captured from the player's own view moved by Delta, and walking through a
// mouth moves the player to the other in the same frame.
#include "Corvellin/CVNPortal.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CameraComponent.h"
#include "Framework/GameViewportClient.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/SceneComponent.h"
#include "Render/ViewFrustum.h"

namespace {

// Places one scene capture where the player's eye would be if shifted by Delta, and shows its
// picture on whichever mouth is nearer. One render target and one material instance serve both
// mouths, since at most one is visible at a time. Tick first picks the near mouth, then carries
// the player across if its plane was crossed, sets visibility, and captures only when the picture
// can be seen. Crossing comes before the capture so that the same frame already uses the new side.
// PrevSide, bHavePrevSide and bPrevNearB carry the crossing test from tick to tick.
int32_t RoundHalfUp(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// The part of the screen (fractions from its top left: x0, y0, x1, y1) a mouth box covers seen
// from the camera, a pixel's margin around it; false when a corner is behind the camera (then
// the whole picture is drawn).
bool MouthOnScreen(const StaticMeshComponent& mouth, const Vector& eye, const Rotator& view, float fov,
                   const Vector2D& size, std::array<float, 4>& rect) {
  const ViewFrustum camera(eye, view, fov, size.X / std::max(size.Y, 1.0), 1.0, 1e6);
  // Dividing by 360 turns degrees into radians and halves the angle at once; a field of view of 90
  // gives 1.
  const double tanHalf = std::tan(std::clamp(fov, 1.0f, 170.0f) * 3.14159265358979 / 360.0);
  const double aspect = size.X / std::max(size.Y, 1.0);
  // The bounds start inside out, so the first corner sets all four.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the signs of X, Y and Z: 5 gives (50, -50, 50). The mouth's
    // transform stretches this 100 unit cube to the real box.
    const Vector corner = mouth.GetComponentTransform().TransformPosition(
        Vector((i & 1) != 0 ? 50 : -50, (i & 2) != 0 ? 50 : -50, (i & 4) != 0 ? 50 : -50));
    const Vector d = corner - eye;
    const double ahead = Vector::Dot(d, camera.Forward);
    // The projection divides by this distance, and a value near or below zero would throw the
    // corner far away or mirror it. rect is left unwritten in that case.
    if (ahead < 1.0) return false;
    // With a field of view of 90, a corner 100 ahead and 50 to the right lands at 0.75. The
    // vertical line below subtracts because the screen counts downwards, and multiplies by the
    // aspect because the angle is the horizontal one.
    const double u = 0.5 + 0.5 * Vector::Dot(d, camera.Right) / (ahead * tanHalf);
    const double v = 0.5 - 0.5 * Vector::Dot(d, camera.Up) * aspect / (ahead * tanHalf);
    x0 = std::min(x0, u), x1 = std::max(x1, u), y0 = std::min(y0, v), y1 = std::max(y1, v);
  }
  const double mx = 1.0 / std::max(size.X, 1.0), my = 1.0 / std::max(size.Y, 1.0);
  rect = {static_cast<float>(std::clamp(x0 - mx, 0.0, 1.0)), static_cast<float>(std::clamp(y0 - my, 0.0, 1.0)),
          static_cast<float>(std::clamp(x1 + mx, 0.0, 1.0)), static_cast<float>(std::clamp(y1 + my, 0.0, 1.0))};
  return true;
}

}  // namespace

Class* CVNPortal::StaticClass() {
  static Class* C = ClassBuilder<CVNPortal, Actor>("/Script/Corvellin", "CVNPortal", "Engine")
                        .Prop("Delta", &CVNPortal::Delta, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("HalfWidth", &CVNPortal::HalfWidth, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Height", &CVNPortal::Height, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Bottom", &CVNPortal::Bottom, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Depth", &CVNPortal::Depth, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RangeOut", &CVNPortal::RangeOut, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RangeIn", &CVNPortal::RangeIn, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("PortalMaterial", &CVNPortal::PortalMaterial, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("BoxMesh", &CVNPortal::BoxMesh, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MeshA", &CVNPortal::MeshA, CPF_Visible)
                        .Prop("MeshB", &CVNPortal::MeshB, CPF_Visible)
                        .Prop("Capture", &CVNPortal::Capture, CPF_Visible)
                        .Prop("Target", &CVNPortal::Target, CPF_Held)
                        .Prop("Mid", &CVNPortal::Mid, CPF_Held)
                        .Build();
  return C;
}

StaticMeshComponent* CVNPortal::CreateMouthMesh(const std::string& MouthName) {
  auto* mouth = CreateDefaultSubobject<StaticMeshComponent>(MouthName);
  mouth->SetupAttachment(GetRootComponent());
  // The player has to walk through the mouth, so it must not block anything. The settings below
  // likewise keep this picture of another place out of shadows, indirect light and reflections.
  mouth->SetCollisionProfileName("NoCollision");
  mouth->SetCastShadow(false);
  mouth->bAffectDynamicIndirectLighting = false;
  mouth->bAffectDistanceFieldLighting = false;
  mouth->bVisibleInReflectionCaptures = false;
  mouth->bVisibleInRealTimeSkyCaptures = false;
  mouth->bVisibleInRayTracing = false;
  return mouth;
}

CVNPortal::CVNPortal() {
  PrimaryActorTick.bCanEverTick = true;
  // Ticking this late lets the capture use the camera as it stands after the frame's movement;
  // earlier, the picture would trail behind the view.
  PrimaryActorTick.TickGroup = TickingGroup::PostUpdateWork;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
  MeshA = CreateMouthMesh("MeshA");
  MeshB = CreateMouthMesh("MeshB");
  Capture = CreateDefaultSubobject<SceneCaptureComponent2D>("Capture");
  Capture->SetupAttachment(GetRootComponent());
  // Tick asks for each capture itself, once it knows that the picture is needed.
  Capture->bCaptureEveryFrame = false;
  Capture->bCaptureOnMovement = false;
  Capture->CaptureSource = SCS_SceneColorHDR;
  Capture->bAlwaysPersistRenderingState = true;
  Capture->bEnableClipPlane = true;
  // A fixed manual exposure keeps the picture from adapting its brightness apart from the main
  // view. Each value takes effect only with its bOverride flag set.
  Capture->bShowEyeAdaptation = false;
  Capture->PostProcess.bOverride_AutoExposureMethod = true;
  Capture->PostProcess.AutoExposureMethodValue = AutoExposureMethod::Manual;
  Capture->PostProcess.bOverride_AutoExposureBias = true;
  Capture->PostProcess.AutoExposureBias = 0.26303446f;
  Capture->PostProcess.bOverride_AutoExposureApplyPhysicalCameraExposure = true;
  Capture->PostProcess.AutoExposureApplyPhysicalCameraExposure = false;
  // The far side's grass beyond a few metres costs more than it shows through a doorway.
  Capture->MaxFoliageDistance = 3000;
}

CVNPortal::~CVNPortal() = default;

void CVNPortal::BeginPlay() {
  Actor::BeginPlay();
  if (PortalMaterial != nullptr) Mid = MaterialInstanceDynamic::Create(PortalMaterial, this);
  // The capture looks out from around the far mouth, and a mouth drawn into it would cover the
  // scene or show the picture within itself.
  Capture->HideComponent(MeshA);
  Capture->HideComponent(MeshB);
  const Vector A = GetActorLocation();
  const Vector fwd = GetActorForwardVector();
  for (int i = 0; i < 2; ++i) {
    StaticMeshComponent* mouth = i == 0 ? MeshA : MeshB;
    // Shifts the box so that it reaches 1 unit in front of the doorway plane and Depth behind it.
    // With a Depth of 60 the first centre lies at -29.5 along fwd and the length is 61, so it runs
    // from -60 to 1; the second is the mirror image, from -1 to 60.
    const double e = i == 0 ? 1 - Depth : Depth - 1;
    mouth->SetStaticMesh(BoxMesh);
    mouth->SetWorldLocationAndRotation((i == 0 ? A : A + Delta) + fwd * (e / 2) + Vector(0, 0, Height / 2 + Bottom),
                                       GetActorRotation());
    // The factors assume a BoxMesh 100 units wide, as MouthOnScreen does: a HalfWidth of 49.5
    // gives a scale of 0.99, or 99 units.
    mouth->SetWorldScale3D(Vector((Depth + 1) * 0.01, HalfWidth * 0.02, Height * 0.01));
    if (Mid != nullptr) mouth->SetMaterial(0, Mid);
    mouth->SetVisibility(false, true);
  }
}

void CVNPortal::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  PlayerController* controller = GameplayStatics::GetPlayerController(GetWorld(), 0);
  if (player == nullptr || player->Camera == nullptr || controller == nullptr || Mid == nullptr) return;

  const Vector A = GetActorLocation(), B = A + Delta;
  const Vector fwd = GetActorForwardVector(), right = GetActorRightVector();
  Vector C = player->Camera->GetComponentLocation();
  bNearB = (C - A).SizeSquared() > (C - B).SizeSquared();
  // PrevSide was measured against the other mouth, and comparing across the change could report a
  // crossing that never happened.
  if (bNearB != bPrevNearB) bHavePrevSide = false;
  Vector M = bNearB ? B : A;
  Vector D = C - M;
  auto side = static_cast<float>(Vector::Dot(fwd, D));
  const auto lat = static_cast<float>(Vector::Dot(right, D));
  // Uses the eye, not the feet, with some slack around the opening. With the default sizes it
  // allows 64.5 to either side and heights from -50 to 365.
  const bool inDoorway = std::abs(lat) < HalfWidth + 15 && Bottom - 60 < D.Z && D.Z < Bottom + Height + 140;

  // Through the doorway from one side to the other, close to its plane on both ticks.
  if (bHavePrevSide && inDoorway && std::abs(PrevSide) < 90 && std::abs(side) < 90) {
    // The first mouth is entered from its positive side and the second from its negative side.
    // Going from 4 to -3 at A adds Delta and leaves the eye at -3 of B, where only a move back to
    // a positive side returns the player. A side of exactly 0 counts as negative in both tests.
    const bool throughA = !bNearB && PrevSide > 0 && side <= 0;
    const bool throughB = bNearB && PrevSide <= 0 && side > 0;
    if (throughA || throughB) {
      const Vector offset = throughA ? Delta : -Delta;
      player->SetActorLocation(player->GetActorLocation() + offset, false, nullptr, true);
      // Makes SmoothSteps start afresh, so a height difference between the mouths is not smoothed
      // as if it were a stair.
      player->HaveLastZ = false;
      if (CVarPortalCut.GetValueOnGameThread() != 0 && controller->GetPlayerCameraManager() != nullptr) {
        // Tells the renderer that the view has jumped, so it does not blend with the frames
        // before.
        controller->GetPlayerCameraManager()->SetGameCameraCutThisFrame();
      }
      // Going through A leaves the player at B and the other way round. The values derived from
      // the camera are worked out again, since the rest of the tick relies on them.
      bNearB = throughA;
      C = player->Camera->GetComponentLocation();
      M = bNearB ? B : A;
      D = C - M;
      side = static_cast<float>(Vector::Dot(fwd, D));
    }
  }
  PrevSide = side;
  bHavePrevSide = true;
  bPrevNearB = bNearB;

  const auto dist = static_cast<float>(D.Size());
  const bool inRange = dist < (bNearB ? RangeIn : RangeOut);
  MeshA->SetVisibility(!bNearB && inRange, true);
  MeshB->SetVisibility(bNearB && inRange, true);

  const Vector look = controller->GetControlRotation().Vector();
  // Up close the mouth can fill the screen while its centre is out of view, so the direction
  // counts only from 300 units on. A cosine of 0.25 is about 75 degrees.
  const bool looking =
      dist < 300 || Vector::Dot(look, (M + Vector(0, 0, Height / 2 + Bottom) - C).GetSafeNormal()) > 0.25;
  // The picture shows from the entry side only; the 30 units of slack keep it updated while the
  // eye is just past the plane.
  const bool openSide = bNearB ? side < 30 : side > -30;
  if (!inRange || !looking || !openSide) return;

  // The picture follows the viewport's size, scaled by the console's resolution.
  Vector2D size(1280, 720);
  if (GameViewportClient* viewport = GameViewportClient::Get()) viewport->GetSizeXY(size);
  const double r = std::clamp(static_cast<double>(CVarPortalRes.GetValueOnGameThread()), 0.25, 1.0);
  // At a scale of 0.5, a 1920 by 1080 viewport gives 960 by 540. The minimum of 64 keeps the
  // target usable when the viewport is tiny or reports zero.
  const int32_t width = std::max(RoundHalfUp(r * size.X), 64), height = std::max(RoundHalfUp(r * size.Y), 64);
  // Resizing the target is costly, so it happens only on first use or when the size has changed.
  if (Target == nullptr || width != LastSize[0] || height != LastSize[1]) {
    LastSize[0] = width;
    LastSize[1] = height;
    if (Target == nullptr) {
      Target = NewObject<TextureRenderTarget2D>(this);
      Target->RenderTargetFormat = RTF_RGBA16f;
      Target->ClearColor = LinearColor(0, 0, 0, 1);
      Target->bAutoGenerateMips = false;
    }
    Target->InitAutoFormat(width, height);
    Target->UpdateResourceImmediate(true);
    Capture->TextureTarget = Target;
    Mid->SetTextureParameterValue("Tex", Target);
  }
  Capture->SetWorldLocationAndRotation(bNearB ? C - Delta : C + Delta, controller->GetControlRotation());
  Capture->FOVAngle = player->Camera->FieldOfView;
  // Cuts away what stands between the shifted eye and the far mouth, which would otherwise block
  // the picture. A player at A looks along -fwd, so the part beyond B in that direction is kept.
  Capture->ClipPlaneBase = bNearB ? A : B;
  Capture->ClipPlaneNormal = bNearB ? fwd : -fwd;
  // The mouth's material samples the picture at each pixel's own screen position, so only the
  // part of the screen the near mouth covers needs drawing.
  Capture->bRestrictToRect = MouthOnScreen(bNearB ? *MeshB : *MeshA, C, controller->GetControlRotation(),
                                           player->Camera->FieldOfView, size, Capture->CaptureRect);
  Capture->CaptureSceneDeferred();
}
