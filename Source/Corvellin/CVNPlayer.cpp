// The player's pawn: per-frame look, walking, stick handling, step events,
// stair smoothing, camera bob, and the seats the director puts it in.
#include "Corvellin/CVNPlayer.h"

#include <algorithm>
#include <cmath>

#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PlayerController.h"
#include "Framework/SceneComponent.h"

namespace {

// Drives the pawn from key, mouse and stick state polled in Tick. A tick turns the view, then
// either places the camera at the seat and stops, or feeds walking input, advances the step phase,
// absorbs sudden height changes and sets the camera from the results. StepPhase times both the
// step events and the bob, which keeps them together, and StepOffset carries the stair smoothing
// from frame to frame. SitAt switches to the seat path and StandUp back, returning the pawn to the
// location SitAt stored.
constexpr float kPi = 3.14159265358979323846f;

// Dead zone of 0.25 and a linear ramp to 1 beyond it.
float ShapeStick(double v) {
  if (std::abs(v) < 0.25) return 0.0f;
  // Taking off 0.25 with the sign of v avoids a jump at the edge of the dead zone: 0.25 gives 0,
  // 0.625 gives 0.5 and -1 gives -1.
  return static_cast<float>((v - 0.25 * (v > 0 ? 1.0 : -1.0)) * 4.0 / 3.0);
}

float Held(const PlayerController* pc, const char* a, const char* b) {
  return pc->IsInputKeyDown(a) || pc->IsInputKeyDown(b) ? 1.0f : 0.0f;
}

}  // namespace

Class* CVNPlayer::StaticClass() {
  static Class* C = ClassBuilder<CVNPlayer, Character>("/Script/Corvellin", "CVNPlayer", "Game")
                        .Prop("Camera", &CVNPlayer::Camera, CPF_Visible)
                        .Build();
  return C;
}

CVNPlayer::CVNPlayer() {
  PrimaryActorTick.bCanEverTick = true;
  GetCapsuleComponent()->InitCapsuleSize(28.0f, 90.0f);
  Camera = CreateDefaultSubobject<CameraComponent>("Camera");
  Camera->SetupAttachment(GetRootComponent());
  Camera->SetRelativeLocation(Vector(0, 0, EyeHeight));
  Camera->bUsePawnControlRotation = true;
  Camera->SetFieldOfView(70.0f);
  bUseControllerRotationYaw = true;
  JumpMaxHoldTime = 0.0f;

  CharacterMovementComponent* move = GetCharacterMovement();
  // Holds only until ApplyMovementInput first runs, which sets the speed again on each call.
  move->MaxWalkSpeed = 175.0f;
  move->MaxAcceleration = 650.0f;
  move->BrakingDecelerationWalking = 650.0f;
  move->GroundFriction = 6.0f;
  move->SetWalkableFloorAngle(50.0f);
  move->bUseFlatBaseForFloorChecks = true;
  move->MaxStepHeight = 35.0f;
  move->PerchRadiusThreshold = 12.0f;
  move->PerchAdditionalHeight = 20.0f;
  move->JumpZVelocity = 330.0f;
  move->AirControl = 0.35f;
  move->GravityScale = 1.15f;
}

CVNPlayer::~CVNPlayer() = default;

void CVNPlayer::BeginPlay() { Character::BeginPlay(); }

void CVNPlayer::Tick(float deltaSeconds) {
  Character::Tick(deltaSeconds);
  auto* pc = dynamic_cast<PlayerController*>(GetController());
  if (pc == nullptr) return;
  // Comes before the seat branch so that a seated player can still look around.
  if (InputEnabled) UpdateLook(pc);
  if (Seated) {
    FollowSeat(deltaSeconds);
    return;
  }
  if (InputEnabled && !OnLadder) ApplyMovementInput(pc, deltaSeconds);
  const float speed = static_cast<float>(GetVelocity().Size2D());
  AdvanceStepPhase(deltaSeconds, speed);
  SmoothSteps(deltaSeconds);
  UpdateCameraHeight(speed);
}

void CVNPlayer::UpdateLook(PlayerController* pc) {
  float dx = 0.0f;
  float dy = 0.0f;
  pc->GetInputMouseDelta(dx, dy);
  Rotator rot = pc->GetControlRotation();
  rot.Yaw += MouseSensitivity * dx;
  rot.Pitch += MouseSensitivity * dy;
  // Normalizing first makes a pitch of 350 count as -10; clamped as it stands it would jump to 80.
  rot.Pitch = std::clamp(Rotator::NormalizeAxis(rot.Pitch), -80.0, 80.0);
  if (Seated) {
    // Clamping the normalized difference works across the 180 degree seam: with the seat at 170
    // and the view at -170 the difference is 20, not -340, and the yaw becomes 190.
    const double d = std::clamp(Rotator::NormalizeAxis(rot.Yaw - SeatYaw), -static_cast<double>(SeatYawRange),
                                static_cast<double>(SeatYawRange));
    rot.Yaw = SeatYaw + d;
  }
  pc->SetControlRotation(rot);
}

void CVNPlayer::FollowSeat(float dt) {
  // A live attach component carries the camera rigidly. Without one, or once it is gone, the
  // camera glides towards the fixed SeatLocation.
  if (SceneComponent* attach = SeatAttach.Get()) {
    Camera->SetWorldLocation(attach->GetComponentTransform().TransformPosition(SeatLocalOffset));
    return;
  }
  Camera->SetWorldLocation(Math::VInterpTo(Camera->GetComponentLocation(), SeatLocation, dt, 3.0));
}

float CVNPlayer::ReadStickAxes(PlayerController* pc, float& right) {
  const double x = pc->GetInputAnalogKeyState("Gamepad_LeftX");
  const double y = pc->GetInputAnalogKeyState("Gamepad_LeftY");
  // The first reading counts as the stick's rest position, so a stick that idles off centre does
  // not push the player.
  if (!HaveStickRest) {
    StickRest = Vector2D(x, y);
    HaveStickRest = true;
  }
  const double sx = x - StickRest.X;
  const double sy = y - StickRest.Y;
  // Once the stick has moved more than 0.35 from rest it stays active, and from then on only the
  // dead zone in ShapeStick filters it.
  if (std::sqrt(sx * sx + sy * sy) > 0.35) StickActive = true;
  right = StickActive ? ShapeStick(sx) : 0.0f;
  return StickActive ? ShapeStick(sy) : 0.0f;
}

void CVNPlayer::ApplyMovementInput(PlayerController* pc, float dt) {
  // Leaving out the pitch keeps walking level and at full strength when the player looks up or
  // down.
  const Rotator yawOnly(0, pc->GetControlRotation().Yaw, 0);
  const Vector forwardDir = yawOnly.GetForwardVector();
  const Vector rightDir = yawOnly.GetRightVector();
  float forward = Held(pc, "W", "Up") - Held(pc, "S", "Down");
  float right = Held(pc, "D", "Right") - Held(pc, "A", "Left");
  float stickRight = 0.0f;
  forward += ReadStickAxes(pc, stickRight);
  right += stickRight;
  GetCharacterMovement()->MaxWalkSpeed = (pc->IsInputKeyDown("LeftShift") ? 290.0f : 175.0f) * SpeedScale;
  // While WalkTime lasts the pawn walks forward whatever the keys say; sideways input still
  // counts. The time runs down only on ticks that reach this method.
  if (WalkTime > 0.0f) {
    WalkTime -= dt;
    forward = 1.0f;
  }
  // Keys and stick add up, so W with a full stick gives 2 and is cut to 1.
  AddMovementInput(forwardDir, std::clamp(forward, -1.0f, 1.0f));
  AddMovementInput(rightDir, std::clamp(right, -1.0f, 1.0f));
  if (pc->WasInputKeyJustPressed("SpaceBar")) Jump();
}

void CVNPlayer::AdvanceStepPhase(float dt, float speed) {
  const float old = StepPhase;
  StepPhase += 0.031f * speed * dt;
  // A step falls whenever the phase passes a multiple of pi, about every 101 units walked. At a
  // speed of 175 that is some 1.7 steps a second; crossings at 30 or slower are silent.
  if (std::floor(old / kPi) != std::floor(StepPhase / kPi) && speed > 30.0f && OnStep) OnStep("grass");
}

void CVNPlayer::SmoothSteps(float dt) {
  const SceneComponent* root = GetRootComponent();
  const float z = root != nullptr ? static_cast<float>(root->GetComponentLocation().Z) : 0.0f;
  const bool onGround = GetCharacterMovement()->IsMovingOnGround();
  // Requiring ground on both ticks keeps jumps and landings out of the smoothing.
  if (HaveLastZ && onGround && WasOnGround) {
    const float d = z - LastZ;
    if (std::abs(d) > 0.5f && std::abs(d) < 45.0f && GetVelocity().SizeSquared2D() > 1.0) {
      // The offset takes the opposite of the height change, so the camera at first stays where it
      // was. Climbing 20 gives -20, and at 60 frames a second the easing below brings that to -17
      // in the same call.
      StepOffset = std::clamp(StepOffset - d, -45.0f, 45.0f);
    }
  }
  if (StepOffset * StepOffset < 1e-8f) {
    StepOffset = 0.0f;
  } else {
    // The clamp stops a long frame from carrying the offset past zero.
    StepOffset += -StepOffset * std::clamp(9.0f * dt, 0.0f, 1.0f);
  }
  WasOnGround = onGround;
  LastZ = z;
  HaveLastZ = true;
}

void CVNPlayer::UpdateCameraHeight(float speed) {
  // The sine of twice the phase repeats every pi, one bob for each step. It reaches its full 2
  // units at a speed of 150.
  const float bob = 2.0f * std::clamp(speed / 150.0f, 0.0f, 1.0f) * std::sin(2.0f * StepPhase);
  Camera->SetRelativeLocation(Vector(0, 0, EyeHeight + StepOffset + bob - 140.0f * LowerFactor));
}

Vector CVNPlayer::GetEyeLocation() const { return Camera->GetComponentLocation(); }

Vector CVNPlayer::GetViewDirection() const { return Camera->GetForwardVector(); }

void CVNPlayer::SetViewPitch(float pitch) {
  auto* pc = dynamic_cast<PlayerController*>(GetController());
  if (pc == nullptr) return;
  Rotator rot = pc->GetControlRotation();
  // Not clamped here; UpdateLook brings it within 80 degrees the next time it runs.
  rot.Pitch = pitch;
  pc->SetControlRotation(rot);
}

void CVNPlayer::SitAt(const Vector& seat, float yaw, float yawRange, SceneComponent* attach) {
  StandLocation = GetActorLocation();
  Seated = true;
  SeatLocation = seat;
  SeatYaw = yaw;
  SeatYawRange = yawRange;
  SeatAttach = attach;
  if (attach != nullptr) {
    const Transform& t = attach->GetComponentTransform();
    // Undoes the attach transform in reverse order, location, rotation, then scale, so that
    // FollowSeat can apply it again wherever the component has moved. With a scale of 2, an offset
    // of 100 is stored as 50; a scale near zero stores 0 instead of dividing.
    const Vector local = t.GetRotation().UnrotateVector(seat - t.GetLocation());
    const Vector s = t.GetScale3D();
    auto divide = [](double v, double scale) { return std::abs(scale) <= 1e-8 ? 0.0 : v / scale; };
    SeatLocalOffset = Vector(divide(local.X, s.X), divide(local.Y, s.Y), divide(local.Z, s.Z));
  }
  // Movement goes off before collision, so the pawn does not fall through the floor while seated.
  GetCharacterMovement()->DisableMovement();
  SetActorEnableCollision(false);
  if (auto* pc = dynamic_cast<PlayerController*>(GetController())) pc->SetControlRotation(Rotator(0, yaw, 0));
}

void CVNPlayer::StandUp() {
  Seated = false;
  // FollowSeat placed the camera in world space, so its place on the pawn has to be restored.
  Camera->SetRelativeLocation(Vector(0, 0, EyeHeight));
  K2_SetActorLocation(StandLocation, false, nullptr, false);
  // Collision must be back before walking starts, since walking needs a floor to stand on.
  SetActorEnableCollision(true);
  GetCharacterMovement()->SetMovementMode(MovementMode::Walking);
}
