// Character movement: velocity from input with acceleration, friction and
// braking; swept moves that slide along walls and step up low ledges; floor
// checks with a flat base and perching; falling, landing, jumping and flying.
// Frames are cut into sub-steps so that fast falls never pass through.
#include "Framework/CharacterMovementComponent.h"

#include <algorithm>
#include <cmath>

#include "Framework/CapsuleComponent.h"
#include "Framework/Character.h"
#include "Framework/PhysicsScene.h"
#include "Framework/World.h"

namespace {

// Moves the owning character's capsule each tick. TickComponent turns the pending input into
// Acceleration, frees the capsule from overlaps, checks the jump, then runs the physics of the
// current Mode once per sub-step. Those routines update Velocity through CalcVelocity and move
// through SafeMove, which stops at a blocking hit; stepping up and sliding use what is left of the
// move. Velocity, Mode and CurrentFloor carry over, so a mode changed in one sub-step picks the
// routine for the next.
constexpr float kMaxSubStep = 0.05f;  // s
constexpr int kMaxSubSteps = 8;
// The capsule hovers above its floor. A gap from 1.9 to 2.4 is left alone, and outside that
// AdjustFloorHeight aims for the middle, 2.15.
constexpr double kMinFloorDist = 1.9;
constexpr double kMaxFloorDist = 2.4;
constexpr double kFloorGap = 0.5 * (kMinFloorDist + kMaxFloorDist);
constexpr double kPi = 3.14159265358979323846;

Vector ClampedToMaxSize(const Vector& v, double maxSize) {
  const double s = v.Size();
  // Shortens without turning: (3, 4, 0) with a limit of 1 becomes (0.6, 0.8, 0).
  return s > maxSize && s > 0 ? v * (maxSize / s) : v;
}

}  // namespace

Class* CharacterMovementComponent::StaticClass() {
  static Class* C =
      ClassBuilder<CharacterMovementComponent, ActorComponent>("/Script/Engine", "CharacterMovementComponent", "Engine")
          .Prop("MaxWalkSpeed", &CharacterMovementComponent::MaxWalkSpeed, CPF_Edit)
          .Prop("JumpZVelocity", &CharacterMovementComponent::JumpZVelocity, CPF_Edit)
          .Prop("GravityScale", &CharacterMovementComponent::GravityScale, CPF_Edit)
          .Build();
  return C;
}

CharacterMovementComponent::CharacterMovementComponent() {
  PrimaryComponentTick.bCanEverTick = true;
  // Derives WalkableFloorZ from the default angle; the floor tests read only that cosine, so the
  // angle has to change through this setter.
  SetWalkableFloorAngle(WalkableFloorAngle);
}

CharacterMovementComponent::~CharacterMovementComponent() = default;

void CharacterMovementComponent::SetMovementMode(MovementMode mode) {
  Mode = mode;
  if (mode == MovementMode::None) {
    Velocity = Vector();
    CurrentFloor.Clear();
  }
  if (mode == MovementMode::Walking || mode == MovementMode::NavWalking) Velocity.Z = 0;
  // A floor remembered from before a jump or fall must not count later; the next walking step
  // searches again.
  if (mode != MovementMode::Walking && mode != MovementMode::NavWalking) CurrentFloor.Clear();
}

void CharacterMovementComponent::SetWalkableFloorAngle(float degrees) {
  WalkableFloorAngle = std::clamp(degrees, 0.0f, 90.0f);
  // The cosine of a slope is the Z of its unit normal: a limit of 60 degrees gives 0.5, and
  // steeper ground has a smaller Z.
  WalkableFloorZ = static_cast<float>(std::cos(WalkableFloorAngle * kPi / 180.0));
}

bool CharacterMovementComponent::IsWalkable(const HitResult& hit) const {
  // The small tolerance lets a slope exactly at the limit pass in spite of rounding.
  return hit.bBlockingHit && hit.ImpactNormal.Z >= WalkableFloorZ - 1e-4;
}

bool CharacterMovementComponent::IsWalkableAt(const HitResult& hit, const Vector& axis) const {
  if (IsWalkable(hit)) return true;
  if (!hit.bBlockingHit || hit.ImpactNormal.Z <= 0) return false;
  // Resting on an edge: the surface just beyond the contact decides.
  const Vector out = (hit.ImpactPoint - axis).GetSafeNormal2D();
  // Starts 0.5 further out and 1 above the contact and looks 2.5 down, so only ground within 1.5
  // below the contact can count.
  const Vector from = hit.ImpactPoint + out * 0.5 + Vector(0, 0, 1.0);
  HitResult below;
  CollisionQueryParams params("EdgeCheck", false, GetOwner());
  GetWorld()->GetSubsystem<PhysicsScene>()->LineTrace(below, from, from - Vector(0, 0, 2.5),
                                                      GetCapsule()->GetCollisionObjectType(), params);
  return below.bBlockingHit && below.ImpactNormal.Z >= WalkableFloorZ - 1e-4;
}

Character* CharacterMovementComponent::GetCharacterOwner() const { return dynamic_cast<Character*>(GetOwner()); }

CapsuleComponent* CharacterMovementComponent::GetCapsule() const {
  Character* c = GetCharacterOwner();
  return c != nullptr ? c->GetCapsuleComponent() : nullptr;
}

CollisionShape CharacterMovementComponent::GetCapsuleShape(double shrink) const {
  const CapsuleComponent* cap = GetCapsule();
  // The lower limits keep the shape valid however much is shrunk: the radius stays at 0.1 or more
  // and the half height never drops below the radius.
  const double r = std::max(0.1, cap->GetScaledCapsuleRadius() - shrink);
  return CollisionShape::MakeCapsule(r, std::max(r, cap->GetScaledCapsuleHalfHeight() - shrink));
}

void CharacterMovementComponent::TickComponent(float deltaTime) {
  Character* owner = GetCharacterOwner();
  CapsuleComponent* capsule = GetCapsule();
  if (owner == nullptr || capsule == nullptr || GetWorld() == nullptr) return;
  // Fetched before the next check, so the owner's input is consumed even on ticks that end without
  // moving.
  const Vector input = owner->ConsumeMovementInputVector();
  // Written as a negated comparison so that a NaN time is turned away along with zero and negative
  // ones.
  if (Mode == MovementMode::None || !(deltaTime > 0.0f) || !capsule->IsRegistered()) return;

  const Vector clampedInput = ClampedToMaxSize(input, 1.0);
  // Input of length 0.5 gives half the acceleration here and, through this factor, half the top
  // speed in CalcVelocity.
  AnalogInputModifier = static_cast<float>(clampedInput.Size());
  Acceleration = clampedInput * MaxAcceleration;
  if (Mode != MovementMode::Flying) Acceleration.Z = 0;

  ResolvePenetration();
  // Comes before the sub-steps, so a launch already moves the capsule in this frame.
  CheckJumpInput(deltaTime);

  float remaining = deltaTime;
  for (int i = 0; i < kMaxSubSteps && remaining > 1e-6f; ++i) {
    // The last sub-step takes all that is left so that no time is lost: a 1 s frame runs seven
    // steps of 0.05 s and one of 0.65 s.
    const float step = i == kMaxSubSteps - 1 ? remaining : std::min(remaining, kMaxSubStep);
    remaining -= step;
    switch (Mode) {
      case MovementMode::Walking:
      case MovementMode::NavWalking:
        PhysWalking(step);
        break;
      case MovementMode::Falling:
        PhysFalling(step);
        break;
      case MovementMode::Flying:
      case MovementMode::Swimming:
        PhysFlying(step);
        break;
      default:
        remaining = 0;
        break;
    }
  }

  // A held jump keeps its lift for at most the hold time.
  if (owner->bPressedJump) {
    // Counted after CheckJumpInput, which therefore sees 0 on the first tick of a press. With a
    // hold time of 0 the flag drops on that same tick, and one press gives one jump.
    owner->JumpKeyHoldTime += deltaTime;
    if (owner->JumpKeyHoldTime >= owner->JumpMaxHoldTime) owner->bPressedJump = false;
  }
}

void CharacterMovementComponent::CheckJumpInput(float /*dt*/) {
  Character* owner = GetCharacterOwner();
  if (!owner->bPressedJump) return;
  // Asking for a hold time of 0 keeps a button still held at landing from launching again.
  if (IsMovingOnGround() && owner->JumpKeyHoldTime == 0.0f) {
    Velocity.Z = std::max<double>(Velocity.Z, JumpZVelocity);
    SetMovementMode(MovementMode::Falling);
  } else if (IsFalling() && owner->JumpKeyHoldTime > 0.0f && owner->JumpKeyHoldTime < owner->JumpMaxHoldTime) {
    // Restores the lift that gravity took since the last tick. With a hold time of 0.25 and ticks
    // of 0.1 s, the launch is followed by lifts at 0.1 and 0.2, and then the flag is cleared.
    Velocity.Z = std::max<double>(Velocity.Z, JumpZVelocity);
  }
}

void CharacterMovementComponent::ApplyVelocityBraking(float dt, float friction, float brakingDeceleration) {
  if (Velocity.IsNearlyZero(1e-4) || dt <= 0) return;
  const double f = std::max(0.0f, friction * BrakingFrictionFactor);
  const double braking = std::max(0.0f, brakingDeceleration);
  if (f == 0 && braking == 0) return;
  const Vector oldVel = Velocity;
  double remaining = dt;
  while (remaining >= 1e-6) {
    // Friction depends on the current speed, so long steps are cut to keep the result similar
    // across frame rates: 0.05 s runs as about 0.03 and 0.02.
    const double t = std::min(remaining, 1.0 / 33.0);
    remaining -= t;
    // Friction fades as the speed drops, while the braking part stays constant and is what brings
    // the character to a real stop.
    const Vector rev = Velocity * f + Velocity.GetSafeNormal() * braking;
    Velocity -= rev * t;
    // Once the velocity no longer points the way it did, braking has overshot; without this stop
    // it would push the character backwards.
    if (Vector::Dot(Velocity, oldVel) <= 0) {
      Velocity = Vector();
      return;
    }
  }
  if (Velocity.SizeSquared() < 1e-2) Velocity = Vector();
}

void CharacterMovementComponent::CalcVelocity(float dt, float friction, bool fluid, float brakingDeceleration,
                                              float maxSpeed) {
  const double maxInputSpeed = std::max(0.0, static_cast<double>(maxSpeed) * AnalogInputModifier);
  const bool zeroAccel = Acceleration.IsNearlyZero(1e-6);
  // The margin keeps a character running right at the limit from being braked over rounding.
  const bool overMax = Velocity.SizeSquared() > maxSpeed * static_cast<double>(maxSpeed) * 1.0001;
  if (zeroAccel || overMax) {
    const Vector old = Velocity;
    ApplyVelocityBraking(dt, friction, brakingDeceleration);
    // Braking never takes a speed over the limit below it while input pushes on.
    if (overMax && !zeroAccel && Velocity.SizeSquared() < maxSpeed * static_cast<double>(maxSpeed)) {
      Velocity = old.GetSafeNormal() * maxSpeed;
    }
  } else if (!zeroAccel) {
    // Friction turns the velocity toward the input direction.
    const double speed = Velocity.Size();
    const Vector dir = Acceleration.GetSafeNormal();
    // Blends toward the same speed along the input: friction 8 over 0.05 s covers 0.4 of the way,
    // and a product of 1 or more turns fully at once.
    Velocity -= (Velocity - dir * speed) * std::min(1.0, static_cast<double>(dt) * friction);
  }
  if (fluid) Velocity *= 1.0 - std::min(1.0, static_cast<double>(friction) * dt);
  if (!zeroAccel) {
    // A speed already above the input's limit is not cut here, so acceleration can steer it but
    // not raise it; slowing down is left to braking.
    const double limit = std::max(Velocity.Size(), maxInputSpeed);
    Velocity = ClampedToMaxSize(Velocity + Acceleration * dt, limit);
  }
}

bool CharacterMovementComponent::SafeMove(const Vector& delta, HitResult& hit) {
  hit = HitResult{};
  CapsuleComponent* capsule = GetCapsule();
  const Vector start = capsule->GetComponentLocation();
  // Too short to sweep: the capsule stays put and the caller gets an empty hit, the same answer as
  // for a free path.
  if (delta.IsNearlyZero(1e-6)) return false;
  PhysicsScene* scene = GetWorld()->GetSubsystem<PhysicsScene>();
  CollisionQueryParams params("CharacterMove", false, GetOwner());
  const CollisionShape shape = GetCapsuleShape();
  scene->Sweep(hit, start, start + delta, capsule->GetComponentQuat(), capsule->GetCollisionObjectType(), shape, params,
               capsule);
  // A sweep that starts inside something says nothing useful about the path, so the capsule is
  // pushed out and the sweep repeated once from its new place.
  if (hit.bStartPenetrating && ResolvePenetration()) {
    const Vector s2 = capsule->GetComponentLocation();
    scene->Sweep(hit, s2, s2 + delta, capsule->GetComponentQuat(), capsule->GetCollisionObjectType(), shape, params,
                 capsule);
  }
  // Taken from the last sweep, because start is out of date once the capsule was pushed out.
  const Vector from = hit.TraceStart;
  const Vector to = hit.bBlockingHit ? hit.Location : from + delta;
  capsule->SetWorldLocation(to);
  return hit.bBlockingHit;
}

bool CharacterMovementComponent::ResolvePenetration() {
  CapsuleComponent* capsule = GetCapsule();
  PhysicsScene* scene = GetWorld()->GetSubsystem<PhysicsScene>();
  CollisionQueryParams params("CharacterMove", false, GetOwner());
  Vector adjust;
  if (!scene->ComputePenetration(adjust, capsule->GetComponentLocation(), capsule->GetComponentQuat(),
                                 capsule->GetCollisionObjectType(), GetCapsuleShape(), params, capsule)) {
    return false;
  }
  // The extra 0.05 leaves a small clearance, so that the next sweep does not begin in contact.
  capsule->SetWorldLocation(capsule->GetComponentLocation() + adjust + adjust.GetSafeNormal() * 0.05);
  return true;
}

// The normal has to stay a copy: callers pass hit.Normal together with hit, and SafeMove resets
// hit before the crease is worked out.
void CharacterMovementComponent::SlideAlongSurface(const Vector& delta, float time, Vector normal, HitResult& hit) {
  if (IsMovingOnGround() && (normal.Z < 0 || (normal.Z > 0 && normal.Z < WalkableFloorZ))) {
    // On the ground a steep surface or a ceiling is a wall: do not climb it.
    normal = normal.GetSafeNormal2D();
  }
  // Removes the part of the move that goes into the surface and scales the rest by the time left:
  // (10, 10, 0) against a normal of (-1, 0, 0) with 0.5 left gives (0, 5, 0).
  Vector slide = (delta - normal * Vector::Dot(delta, normal)) * time;
  // A head-on hit leaves nothing to slide.
  if (Vector::Dot(slide, delta) <= 0) return;
  if (IsMovingOnGround()) slide.Z = std::min(slide.Z, 0.0);
  if (!SafeMove(slide, hit)) return;
  // A second wall: move along the crease of the two, if it still goes our way.
  Vector n2 = hit.Normal;
  if (IsMovingOnGround() && n2.Z < WalkableFloorZ) n2 = n2.GetSafeNormal2D();
  const Vector left = slide * (1.0 - hit.Time);
  // The cross product runs along the line where both surfaces meet. Between two upright walls that
  // line is vertical, so a level move comes to rest in the corner.
  Vector crease = Vector::Cross(normal, n2).GetSafeNormal();
  Vector next = crease.IsNearlyZero() ? Vector() : crease * Vector::Dot(left, crease);
  // Nearly parallel normals give no dependable crease, so the rest of the move just follows the
  // second surface.
  if (crease.IsNearlyZero() || Vector::Dot(normal, n2) > 0.99) next = left - n2 * Vector::Dot(left, n2);
  if (IsMovingOnGround()) next.Z = std::min(next.Z, 0.0);
  if (Vector::Dot(next, delta) > 0) {
    // A separate result, so the caller still sees the second surface in hit.
    HitResult third;
    SafeMove(next, third);
  }
}

void CharacterMovementComponent::MoveAlongFloor(const Vector& delta) {
  HitResult hit;
  if (!SafeMove(delta, hit)) return;
  float remaining = 1.0f - hit.Time;
  if (IsWalkable(hit) && hit.Normal.Z > 1e-3 && remaining > 1e-4f) {
    // A walkable ramp: go along it, keeping the horizontal heading.
    const Vector left = delta * remaining;
    // Solves for the Z that makes the move perpendicular to the ramp's normal: with (-0.6, 0, 0.8)
    // and 8 units along X it is 6.
    const double z = -Vector::Dot(hit.ImpactNormal, Vector(left.X, left.Y, 0)) / std::max(1e-4, hit.ImpactNormal.Z);
    const Vector rampDelta(left.X, left.Y, z);
    if (!SafeMove(rampDelta, hit)) return;
    // The shares multiply: blocked halfway twice leaves a quarter of the original move.
    remaining *= 1.0f - hit.Time;
  }
  if (!hit.bBlockingHit || remaining <= 1e-4f) return;
  if (IsWalkable(hit) && hit.Normal.Z > 1e-3) return;
  const Vector left = delta * remaining;
  // Climbing is tried first; a StepUp that fails puts the capsule back, so the slide starts from
  // the wall.
  if (!StepUp(left, hit)) SlideAlongSurface(delta, remaining, hit.Normal, hit);
}

bool CharacterMovementComponent::StepUp(const Vector& delta, const HitResult& wallHit) {
  CapsuleComponent* capsule = GetCapsule();
  if (MaxStepHeight <= 0 || !CurrentFloor.IsWalkableFloor()) return false;
  const Vector start = capsule->GetComponentLocation();
  const double halfHeight = capsule->GetScaledCapsuleHalfHeight();
  // For a centre at 90.15, a half height of 88 and a gap of 2.15 this is 0. Step heights are
  // measured from here, not from the hovering capsule.
  const double baseZ = start.Z - halfHeight - CurrentFloor.FloorDist;  // the floor we stand on
  if (wallHit.ImpactPoint.Z > baseZ + MaxStepHeight + kMaxFloorDist) return false;

  auto revert = [&]() {
    capsule->SetWorldLocation(start);
    return false;
  };
  HitResult hit;
  // Lifts the base clear of the highest allowed step: for a step height of 45 and a gap of 2.15 it
  // rises 45.5, ending 47.65 above the floor.
  const double up = MaxStepHeight + kFloorGap - CurrentFloor.FloorDist + 0.5;
  SafeMove(Vector(0, 0, up), hit);
  if (hit.bStartPenetrating) return revert();
  // Measured rather than assumed, since a ceiling may cut the rise short.
  const double raised = capsule->GetComponentLocation().Z - start.Z;
  SafeMove(Vector(delta.X, delta.Y, 0), hit);
  // Still blocked at once after rising, so the obstacle is a wall and not a ledge.
  if (hit.bBlockingHit && hit.Time < 1e-3) return revert();
  const double down = raised + MaxStepHeight + kMaxFloorDist;
  if (bUseFlatBaseForFloorChecks) {
    // Land the flat base on the step's top, then make sure the capsule fits there.
    FindFloorResult stepFloor;
    FindFloor(capsule->GetComponentLocation(), stepFloor, down);
    if (!stepFloor.IsWalkableFloor()) return revert();
    const Vector at = capsule->GetComponentLocation();
    const double newBase = at.Z - halfHeight - stepFloor.FloorDist;
    if (newBase - baseZ > MaxStepHeight + 0.01) return revert();
    const Vector target(at.X, at.Y, newBase + halfHeight + kFloorGap);
    PhysicsScene* scene = GetWorld()->GetSubsystem<PhysicsScene>();
    CollisionQueryParams params("StepUp", false, GetOwner());
    // Shrunk by 0.05 so that merely touching a neighbouring surface does not refuse the step.
    if (scene->OverlapBlocking(target, capsule->GetComponentQuat(), capsule->GetCollisionObjectType(),
                               GetCapsuleShape(0.05), params, capsule)) {
      return revert();
    }
    capsule->SetWorldLocation(target);
    CurrentFloor = stepFloor;
    CurrentFloor.FloorDist = static_cast<float>(kFloorGap);
  } else {
    SafeMove(Vector(0, 0, -down), hit);
    if (hit.bStartPenetrating) return revert();
    if (hit.bBlockingHit) {
      // A capsule resting on a ledge's rim reports a tilted normal, so the surface beyond the edge
      // is consulted as well.
      if (!IsWalkableAt(hit, capsule->GetComponentLocation())) return revert();
      const double newBase = capsule->GetComponentLocation().Z - halfHeight;
      if (newBase - baseZ > MaxStepHeight + kMaxFloorDist) return revert();
      if (!IsValidPerch(capsule->GetComponentLocation(), hit)) return revert();
    }
  }
  // Stepping must get us somewhere along the way we were going.
  if ((capsule->GetComponentLocation() - start).SizeSquared2D() < 1e-4) return revert();
  return true;
}

void CharacterMovementComponent::FindFloor(const Vector& location, FindFloorResult& out) const {
  // Reaches a full step below the base, so walking down stairs keeps finding floor instead of
  // switching to falling.
  FindFloor(location, out, MaxStepHeight + kMaxFloorDist);
}

void CharacterMovementComponent::FindFloor(const Vector& location, FindFloorResult& out, double dist) const {
  out.Clear();
  const CapsuleComponent* capsule = GetCapsule();
  PhysicsScene* scene = GetWorld()->GetSubsystem<PhysicsScene>();
  CollisionQueryParams params("FindFloor", false, GetOwner());
  const double r = capsule->GetScaledCapsuleRadius();
  const double h = capsule->GetScaledCapsuleHalfHeight();
  HitResult hit;
  if (bUseFlatBaseForFloorChecks) {
    // A box whose flat bottom is the capsule's base: turned 45 degrees first, so that its
    // corners reach the capsule's radius ahead, behind and to the sides; then square.
    const double side = std::max(0.5, r * 0.707 - 0.1);
    const double boxHalf = std::max(side, h * 0.5);
    // Lowers the box so that its bottom meets the capsule's base: with a half height of 88 the box
    // is 44 half high and its centre sits 44 below the capsule's.
    const Vector centre = location - Vector(0, 0, h - boxHalf);
    const CollisionShape box = CollisionShape::MakeBox(Vector(side, side, boxHalf));
    scene->Sweep(hit, centre, centre - Vector(0, 0, dist), Quat(Vector(0, 0, 1), kPi / 4),
                 capsule->GetCollisionObjectType(), box, params, capsule);
    // The turned box may already overlap a nearby wall. The square one is tried next, and if that
    // overlaps too, the slimmer capsule below decides.
    if (hit.bStartPenetrating) {
      scene->Sweep(hit, centre, centre - Vector(0, 0, dist), Quat::Identity, capsule->GetCollisionObjectType(), box,
                   params, capsule);
    }
  }
  if (!bUseFlatBaseForFloorChecks || hit.bStartPenetrating) {
    const CollisionShape shape = GetCapsuleShape(0.5);
    const Vector centre = location - Vector(0, 0, 0.5);
    scene->Sweep(hit, centre, centre - Vector(0, 0, dist), capsule->GetComponentQuat(),
                 capsule->GetCollisionObjectType(), shape, params, capsule);
    if (hit.bBlockingHit) hit.Distance += 0.5f;
  }
  if (!hit.bBlockingHit || hit.bStartPenetrating) return;
  out.bBlockingHit = true;
  out.HitResult = hit;
  out.FloorDist = static_cast<float>(std::max(0.0, static_cast<double>(hit.Distance)));
  // Ground that is too steep, or touched too far out, is still recorded as a blocking hit but not
  // as a floor to stand on.
  out.bWalkableFloor = IsWalkable(hit) && IsValidPerch(location, hit);
}

bool CharacterMovementComponent::IsValidPerch(const Vector& location, const HitResult& hit) const {
  const CapsuleComponent* capsule = GetCapsule();
  const double r = capsule->GetScaledCapsuleRadius();
  // With a radius of 34 and a threshold of 15, a contact within 19 of the axis is accepted
  // directly; one further out has to pass the sweep below.
  const double perchRadius = r - PerchRadiusThreshold;
  // Without a threshold, or when too little radius would be left to sweep, any contact counts.
  if (PerchRadiusThreshold <= 0 || perchRadius <= 0.5) return true;
  if (Vector::Dist2D(hit.ImpactPoint, location) <= perchRadius) return true;
  // Standing on an edge: a narrower capsule must find walkable ground close below.
  PhysicsScene* scene = GetWorld()->GetSubsystem<PhysicsScene>();
  CollisionQueryParams params("PerchCheck", false, GetOwner());
  const double h = capsule->GetScaledCapsuleHalfHeight();
  const Vector start(location.X, location.Y, location.Z);
  HitResult perch;
  scene->Sweep(perch, start, start - Vector(0, 0, MaxStepHeight + PerchAdditionalHeight), Quat::Identity,
               capsule->GetCollisionObjectType(), CollisionShape::MakeCapsule(perchRadius, h), params, capsule);
  return perch.bBlockingHit && !perch.bStartPenetrating && IsWalkable(perch);
}

void CharacterMovementComponent::AdjustFloorHeight() {
  if (!CurrentFloor.IsWalkableFloor()) return;
  const double d = CurrentFloor.FloorDist;
  // Correcting only outside the band avoids small vertical moves on every step.
  if (d >= kMinFloorDist && d <= kMaxFloorDist) return;
  HitResult hit;
  // Goes up or down as needed: a gap of 5 moves the capsule by -2.85, a gap of 1 by +1.15.
  SafeMove(Vector(0, 0, kFloorGap - d), hit);
  CurrentFloor.FloorDist = static_cast<float>(kFloorGap);
  // Blocked on the way down, the capsule covered only hit.Distance, so the real gap is what
  // remains of d.
  if (hit.bBlockingHit && d > kFloorGap) CurrentFloor.FloorDist = static_cast<float>(d - hit.Distance);
}

void CharacterMovementComponent::PhysWalking(float dt) {
  CapsuleComponent* capsule = GetCapsule();
  // StepUp measures from CurrentFloor and refuses without one, so it is filled before moving.
  if (!CurrentFloor.IsWalkableFloor()) FindFloor(capsule->GetComponentLocation(), CurrentFloor);
  Velocity.Z = 0;
  CalcVelocity(dt, GroundFriction, false, BrakingDecelerationWalking, MaxWalkSpeed);
  const Vector old = capsule->GetComponentLocation();
  const Vector delta(Velocity.X * dt, Velocity.Y * dt, 0);
  if (!delta.IsNearlyZero(1e-6)) MoveAlongFloor(delta);
  // Searched again because the move changed what lies under the capsule; the result also decides
  // whether walking goes on.
  FindFloor(capsule->GetComponentLocation(), CurrentFloor);
  if (!CurrentFloor.IsWalkableFloor()) {
    // Walked off the edge (or the floor went away): fall with the speed we had.
    SetMovementMode(MovementMode::Falling);
    return;
  }
  AdjustFloorHeight();
  if (!delta.IsNearlyZero(1e-6)) {
    const Vector moved = capsule->GetComponentLocation() - old;
    // Derived from the distance really covered, so a wall takes the speed away. Z is left out, or
    // climbing a ramp or step would turn into upward speed.
    Velocity = Vector(moved.X, moved.Y, 0) / dt;
  }
}

void CharacterMovementComponent::PhysFalling(float dt) {
  CapsuleComponent* capsule = GetCapsule();
  const Vector oldVel = Velocity;
  // Air control: a share of the input acceleration steers while airborne.
  const Vector fullAccel = Acceleration;
  // Scaled only for the CalcVelocity call and then put back; otherwise a later sub-step of the
  // same tick would apply AirControl twice.
  Acceleration = fullAccel * AirControl;
  Vector horizontal(Velocity.X, Velocity.Y, 0);
  // Hands CalcVelocity the horizontal part alone, so that MaxWalkSpeed limits the drift and not
  // the fall.
  std::swap(horizontal, Velocity);
  CalcVelocity(dt, 0.0f, false, BrakingDecelerationFalling, MaxWalkSpeed);
  Velocity.Z = oldVel.Z + GetGravityZ() * dt;
  Acceleration = fullAccel;
  // The mean of the old and new velocity is exact under constant acceleration: from rest with -980
  // over 0.05 s the speed reaches -49 and the move is -1.225.
  const Vector delta = (oldVel + Velocity) * (0.5 * dt);
  HitResult hit;
  if (!SafeMove(delta, hit)) return;
  if (hit.Normal.Z > 0 && IsWalkable(hit)) {
    ProcessLanded(hit);
    if (IsMovingOnGround()) return;
    // An edge too far out under the capsule to stand on: slide off it like any slope.
  }
  // Slide off what we hit, and keep only the velocity along it.
  const Vector n = hit.Normal;
  // Only speed going into the surface is removed: rising at 300 into a flat ceiling leaves 0,
  // while speed leading away is kept.
  Velocity -= n * std::min(0.0, Vector::Dot(Velocity, n));
  SlideAlongSurface(delta, 1.0f - hit.Time, n, hit);
  // The slide itself may end on walkable ground, which would otherwise go unnoticed until the next
  // step.
  if (hit.bBlockingHit && hit.Normal.Z > 0 && IsWalkable(hit)) ProcessLanded(hit);
  (void)capsule;
}

void CharacterMovementComponent::ProcessLanded(const HitResult& /*hit*/) {
  // Mode changes only after a walkable floor is found, so callers can tell a refused landing by
  // IsMovingOnGround still being false.
  FindFloor(GetCapsule()->GetComponentLocation(), CurrentFloor);
  if (!CurrentFloor.IsWalkableFloor()) return;
  Velocity.Z = 0;
  Mode = MovementMode::Walking;
  AdjustFloorHeight();
}

void CharacterMovementComponent::PhysFlying(float dt) {
  // With zero friction, a character without input is slowed by the braking deceleration alone.
  CalcVelocity(dt, 0.0f, false, BrakingDecelerationFlying, MaxFlySpeed);
  const Vector delta = Velocity * dt;
  HitResult hit;
  if (!SafeMove(delta, hit)) return;
  SlideAlongSurface(delta, 1.0f - hit.Time, hit.Normal, hit);
}
