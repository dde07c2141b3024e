// Movements that are not ordinary walking: letting go at the hill's edge and
// the fall through the sky, the landing in the rain, warps to a written
// position, and ladders.
#include <algorithm>
#include <cmath>

#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStatics.h"
#include "Framework/HitResult.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Physics/CollisionShape.h"

namespace {

// Farther than any place in the game; a spec beyond it is taken for junk.
constexpr double kFarthestWarp = 1e8;  // cm

// A number as the text reads it (blanks skipped, junk after it ignored, no number 0), in single precision.
double ReadNumber(const std::string& text) { return static_cast<double>(static_cast<float>(Str::ToDouble(text))); }

}  // namespace

// A position is "x,y,z,yaw" or "x,y,z,yaw,line" in metres and degrees; empty
// parts are dropped, unreadable numbers read as 0, fewer than four parts do
// nothing, and neither do infinite, NaN or absurdly far numbers.
void CVNDirector::Warp(const std::string& Spec) {
  const std::vector<std::string> parts = Str::ParseIntoArray(Spec, ",", true);
  if (parts.size() < 4 || !Player.IsValid()) return;
  const Vector target(ReadNumber(parts[0]) * 100.0, ReadNumber(parts[1]) * 100.0, ReadNumber(parts[2]) * 100.0);
  const double yaw = ReadNumber(parts[3]);
  for (const double v : {target.X, target.Y, target.Z}) {
    if (!std::isfinite(v) || std::fabs(v) > kFarthestWarp) return;
  }
  if (!std::isfinite(yaw)) return;
  WarpTarget = target;
  WarpYaw = static_cast<float>(yaw);
  WarpLine = parts.size() >= 5 ? parts[4] : std::string();
  WarpPending = true;
  FadeTarget = 1;
  FadeSpeed = 3.5f;
  Player->InputEnabled = false;
}

namespace {

// An angle brought into (-180, 180].
float Unwind(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

// The shared exponential easing toward a target, snapping once close.
float EaseToward(float current, float target, float dt, float rate) {
  const float diff = target - current;
  if (diff * diff < 1e-8f) return target;
  return current + Math::Clamp(rate * dt, 0.0f, 1.0f) * diff;
}

}  // namespace

void CVNDirector::LetGo() {
  CVNPlayer* player = Player.Get();
  if (player == nullptr || State == 7) return;
  PromptAlpha = 0;
  Prompt.clear();
  HintAlpha = 0;
  HintUntil = 0;
  Target.Reset();
  TargetKind.clear();
  player->InputEnabled = false;
  player->SetActorEnableCollision(false);
  if (CharacterMovementComponent* movement = player->GetCharacterMovement()) movement->DisableMovement();
  const Vector offset = player->GetActorLocation() - HillCentre;
  const double flat = std::sqrt(offset.X * offset.X + offset.Y * offset.Y);
  const Vector out = flat < 0.0001 ? Vector() : Vector(offset.X / flat, offset.Y / flat, 0);
  FallVelocity = Vector(1500 * out.X, 1500 * out.Y, 150);
  if (CVNSoundscape* sound = Soundscape.Get()) sound->bFalling = true;
  LineAlpha = 0;
  LineQueue.clear();
  LineStage = 0;
  QueueLine("You let go.", 3.0f);
  FallTravelled = false;
  StateTime = 0;
  State = 7;
}

// The fall through the sky, steering the view, until the fade is black and the city opens.
void CVNDirector::FallTick(float Dt) {
  CVNPlayer* player = Player.Get();
  const float t = StateTime;
  FallVelocity.Z = std::max(FallVelocity.Z - 1100.0 * Dt, -5500.0);
  const float k = std::exp(-0.25f * Dt);
  FallVelocity.X *= k;
  FallVelocity.Y *= k;
  player->K2_SetActorLocation(player->GetActorLocation() + FallVelocity * static_cast<double>(Dt), false, nullptr,
                              true);
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    Rotator r = pc->GetControlRotation();
    const float pitchTarget = t < 1.5f ? -25.0f : -70.0f;
    r.Pitch = EaseToward(Unwind(static_cast<float>(r.Pitch)), pitchTarget, Dt, 0.8f);
    r.Roll = 4.0f * std::sin(1.7f * t);
    if (std::fabs(FallVelocity.X) > 0.0001 || std::fabs(FallVelocity.Y) > 0.0001) {
      const float heading = static_cast<float>(Vector(FallVelocity.X, FallVelocity.Y, 0).Rotation().Yaw);
      const float yaw = static_cast<float>(r.Yaw);
      const float diff = Unwind(heading - yaw);
      r.Yaw = diff * diff < 1e-8f ? yaw + diff : yaw + Math::Clamp(1.2f * Dt, 0.0f, 1.0f) * diff;
    }
    pc->SetControlRotation(r);
  }
  const double z = player->GetActorLocation().Z;
  if (z < 172000 && t > 3) FadeTarget = 1;
  if ((z < 160000 || t > 22) && FadeAlpha > 0.98f && !FallTravelled) {
    FallTravelled = true;
    GameplayStatics::OpenLevel(GetWorld(), "/Game/City/RainTest", true, "Fell");
  }
}

// Lying in the rain after the fall: the view drifts, the screen clears and
// darkens twice, three lines, then the player gets up.
void CVNDirector::LandTick(float Dt) {
  const float t = StateTime;
  // The city's sound comes up with the landing (no title screen starts it here); only the first call acts.
  if (CVNSoundscape* sound = Soundscape.Get()) sound->Start();
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    Rotator r = pc->GetControlRotation();
    float pitch = (t < 0.1f ? 70.0f : static_cast<float>(r.Pitch)) + 0.6f * std::sin(0.7f * t) * Dt;
    if (t > 11) pitch = EaseToward(Unwind(pitch), 0.0f, Dt, 0.6f);
    r.Pitch = pitch;
    pc->SetControlRotation(r);
  }
  if (CVNPlayer* player = Player.Get()) {
    float b = 1.0f;
    if (t < 11.5f) {
      b = 0.0f;
    } else if (t < 15.0f) {
      const float c = t - 11.5f;
      b = c * c * (0.24489798f - 0.046647236f * c);
    }
    player->LowerFactor = 1.0f - b;
  }
  if (t < 2) {
    FadeTarget = 1;
    return;
  }
  FadeTarget = (t > 5.5f && t < 6.2f) ? 0.8f : (t > 8.5f && t < 9.6f) ? 1.0f : 0.0f;
  auto passes = [t, Dt](float mark) { return t > mark && !(t - Dt > mark); };
  if (passes(3.5f)) QueueLine("It's raining down here.", 4.0f);
  if (passes(7.0f)) QueueLine("Nobody looks up. Nobody ever does.", 4.0f);
  if (passes(12.0f)) QueueLine("The ground is still holding you.", 4.5f);
  if (t > 16) {
    if (CVNPlayer* player = Player.Get()) player->InputEnabled = true;
    Hint = "WASD to wander  \xC2\xB7  Esc to pause  \xC2\xB7  F8 back to the hill";
    HintUntil = static_cast<float>(GetWorld()->GetTimeSeconds()) + 10.0f;
    State = 1;
    StateTime = 0;
  }
}

namespace {

// A ladder spot's Id after "ladder:": "top=" metres and "warp=" a position, parts split by ";".
struct LadderParts {
  double Top = 0;  // cm
  std::string WarpSpec;
};

LadderParts ParseLadder(const std::string& rest) {
  LadderParts out;
  for (const std::string& part : Str::ParseIntoArray(rest, ";", true)) {
    if (Str::StartsWith(part, "top=", true)) {
      // An unreadable or infinite top is a ladder to the ground.
      const double top = ReadNumber(Str::RightChop(part, 4)) * 100.0;
      out.Top = std::isfinite(top) ? top : 0.0;
    } else if (Str::StartsWith(part, "warp=", true)) {
      out.WarpSpec = Str::RightChop(part, 5);
    }
  }
  return out;
}

// Going down a ladder ends on the ground at its foot. The pawn flies while it
// climbs, so its movement never reports the ground: a floor within 10 cm of
// the feet counts as well.
bool StandsAtFoot(World* world, const CVNPlayer& player, const CharacterMovementComponent& movement) {
  if (movement.IsMovingOnGround()) return true;
  const Vector p = player.GetActorLocation();
  HitResult hit;
  const CollisionQueryParams params("LadderFoot", false, &player);
  return world->LineTraceSingleByChannel(hit, p, p - Vector(0, 0, 100), ECollisionChannel::Visibility, params);
}

}  // namespace

// Climbing: W (or a scripted walk) climbs, S goes down, nothing held hangs; at
// the top the player steps off onto the first free point ahead, or warps on.
void CVNDirector::UpdateLadders() {
  CVNPlayer* player = Player.Get();
  if (player == nullptr || WarpPending) return;
  PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0);
  CharacterMovementComponent* movement = player->GetCharacterMovement();
  if (pc == nullptr || movement == nullptr) return;

  const Vector p = player->GetActorLocation();
  const CVNSpot* ladder = nullptr;
  LadderParts parts;
  for (const WeakObjectPtr<CVNSpot>& weak : Spots) {
    const CVNSpot* spot = weak.Get();
    if (spot == nullptr || !Str::StartsWith(spot->Id, "ladder:", true)) continue;
    const LadderParts candidate = ParseLadder(Str::RightChop(spot->Id, 7));
    const Vector s = spot->GetActorLocation();
    if (Vector::Dist2D(p, s) < spot->Radius && p.Z > s.Z - 200 && p.Z < candidate.Top + 150 &&
        (player->OnLadder || p.Z - 90 < candidate.Top - 50)) {
      ladder = spot;
      parts = candidate;
      break;
    }
  }
  const bool up = pc->IsInputKeyDown("W") || pc->IsInputKeyDown("Up") || player->WalkTime > 0;
  const bool down = pc->IsInputKeyDown("S") || pc->IsInputKeyDown("Down");
  auto leave = [player, movement] {
    player->OnLadder = false;
    movement->SetMovementMode(MovementMode::Walking);
  };

  if (ladder == nullptr || !(up || player->OnLadder)) {
    if (player->OnLadder) leave();
    return;
  }
  if (!player->OnLadder) {
    player->OnLadder = true;
    movement->SetMovementMode(MovementMode::Flying);
  }
  if (up) {
    movement->Velocity = Vector(0, 0, 170);
    if (p.Z - 90 >= parts.Top - 40) {
      player->OnLadder = false;
      movement->SetMovementMode(MovementMode::Walking);
      movement->Velocity = Vector();
      if (!parts.WarpSpec.empty()) {
        Warp(parts.WarpSpec);
      } else {
        player->K2_SetActorLocation(LadderExit(*ladder, p, parts.Top), false, nullptr, true);
      }
      return;
    }
    if (down && movement->IsMovingOnGround()) leave();
  } else if (down) {
    movement->Velocity = Vector(0, 0, -170);
    if (StandsAtFoot(GetWorld(), *player, *movement)) leave();
  } else {
    movement->Velocity = Vector();
  }
}

// The farthest point ahead of the ladder, from 60 back to 0, where the player's capsule fits at the top.
Vector CVNDirector::LadderExit(const CVNSpot& Ladder, const Vector& At, double Top) const {
  const SceneComponent* root = Ladder.GetRootComponent();
  const Vector f = root != nullptr ? root->GetForwardVector() : Vector(1, 0, 0);
  CollisionQueryParams params("LadderExit", false, Player.Get());
  const CollisionShape capsule = CollisionShape::MakeCapsule(26, 88);
  for (int i = 0; i <= 10; ++i) {
    const double d = 60.0 - 6.0 * i;
    const Vector c(At.X + d * f.X, At.Y + d * f.Y, Top + 95 + d * f.Z);
    if (!GetWorld()->OverlapBlockingTestByChannel(c, Quat::Identity, ECollisionChannel::Pawn, capsule, params))
      return c;
  }
  return Vector(At.X, At.Y, Top + 95);
}
