// The back streets: inside their box the loops around the centre are counted; from the
// first loop the tagged doors, windows and way out change whenever they are out of view,
// a phone rings, heel steps follow the walking player and the watcher shows itself.
#include "Corvellin/CVNBackStreets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Audio/SoundWave.h"
#include "Core/Math/MathUtil.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStatics.h"
#include "Framework/GameplayStaticsAudio.h"
#include "Framework/HitResult.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

const std::string kLateWindow = "LateWindowOn";
const std::string kDoorOpen = "DoorOpenState";
const std::string kDoorShut = "DoorShutState";
const std::string kWayOutWall = "WayOutWall";
const std::string kWayOut = "WayOut";

// The role tags in the order they are tested.
const std::array<const std::string*, 5>& RoleTags() {
  // The pointers refer to the constants above, which live as long as the program, so no tag is
  // copied.
  static const std::array<const std::string*, 5> Tags = {&kLateWindow, &kDoorOpen, &kDoorShut, &kWayOutWall, &kWayOut};
  return Tags;
}

// Roles that start hidden until the streets show them.
bool StartsHidden(const std::string& tag) { return tag == kLateWindow || tag == kDoorShut || tag == kWayOut; }

// One-off random fraction from the C library, in [a, b].
float U(float a, float b) { return Math::FRandRange(a, b); }

// Z is dropped before normalizing, so looking steeply up or down still gives a full-length
// horizontal direction.
Vector FlatUnit(const Vector& v) { return Vector(v.X, v.Y, 0).GetSafeNormal(); }

// The comparisons are strict: a point on a face of the box counts as outside.
bool Inside(const Vector& min, const Vector& max, const Vector& p) {
  return min.X < p.X && p.X < max.X && min.Y < p.Y && p.Y < max.Y && min.Z < p.Z && p.Z < max.Z;
}

float Dist2D(const Vector& a, const Vector& b) { return static_cast<float>(Vector::Dist2D(a, b)); }

// An angle difference brought into [-pi, pi].
float Unwrap(float d) {
  // Needed where atan2 jumps from pi to -pi. Going from 3.1 to -3.1 gives d = -6.2, which the
  // second branch turns into about +0.08, the small step really walked.
  if (d > kPi) {
    const float r = std::fmod(d - kPi, kTwoPi);
    // A remainder of zero means an odd multiple of pi, which keeps its sign: 3 pi becomes pi, not
    // -pi.
    return r == 0.0f ? kPi : -kPi + r;
  }
  if (d < -kPi) {
    const float r = std::fmod(-kPi - d, kTwoPi);
    return r == 0.0f ? -kPi : kPi - r;
  }
  return d;
}

// Pitch and roll stay zero, so a figure turned this way remains upright even when the target is
// higher or lower.
Rotator YawToward(const Vector& from, const Vector& to) { return Rotator(0, (to - from).Rotation().Yaw, 0); }

SoundAttenuation* MakeAttenuation(Object* owner, const SoundAttenuation* copyOf, double extent, float falloff) {
  auto* att = NewObject<SoundAttenuation>(owner);
  // Only the algorithm, the shape and the level at maximum distance are copied; the extent and the
  // falloff come from the arguments.
  if (copyOf != nullptr) {
    att->DistanceAlgorithm = copyOf->DistanceAlgorithm;
    att->AttenuationShape = copyOf->AttenuationShape;
    att->dBAttenuationAtMax = copyOf->dBAttenuationAtMax;
  }
  att->bAttenuate = true;
  att->bSpatialize = true;
  att->AttenuationShapeExtents = Vector(extent, 0, 0);
  att->FalloffDistance = falloff;
  return att;
}

}  // namespace

Class* CVNBackStreets::StaticClass() {
  static Class* C = ClassBuilder<CVNBackStreets, Actor>("/Script/Corvellin", "CVNBackStreets", "Engine")
                        .Prop("Center", &CVNBackStreets::Center, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMin", &CVNBackStreets::AreaMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMax", &CVNBackStreets::AreaMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("PhoneAt", &CVNBackStreets::PhoneAt, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Heels", &CVNBackStreets::Heels, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Ring", &CVNBackStreets::Ring, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("bWatcher", &CVNBackStreets::bWatcher, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RingAudio", &CVNBackStreets::RingAudio, CPF_Held)
                        .Prop("Near", &CVNBackStreets::Near, CPF_Held)
                        .Prop("RingAttenuation", &CVNBackStreets::RingAttenuation, CPF_Held)
                        .Build();
  return C;
}

CVNBackStreets::CVNBackStreets() {
  // Everything after BeginPlay is driven from Tick, so the streets would stay still without this
  // flag.
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNBackStreets::~CVNBackStreets() = default;

void CVNBackStreets::BeginPlay() {
  Actor::BeginPlay();
  // The level's actors are sorted once, here; one that is spawned later gets no role in the
  // streets.
  const std::vector<Actor*> actors = GetWorld()->GetActors();
  for (Actor* actor : actors) {
    if (IsValid(actor)) CollectActor(actor);
  }

  // Near has to exist first because the ring's attenuation copies from it. Near itself is used for
  // the heel steps, which fade over a much shorter distance than the phone.
  Near = MakeAttenuation(this, nullptr, 150, 2200.0f);
  RingAttenuation = MakeAttenuation(this, Near, 300, 7000.0f);

  // Without a ring sound there is no RingAudio, so UpdatePhone returns early and does not set
  // bPhoneReached, which UpdateWayOut waits for.
  if (Ring == nullptr) return;
  RingAudio = NewObject<AudioComponent>(this);
  AddOwnedComponent(RingAudio);
  RingAudio->SetupAttachment(GetRootComponent());
  // Set before registering, so the component does not start ringing by itself; UpdatePhone decides
  // when it plays.
  RingAudio->bAutoActivate = false;
  RingAudio->RegisterComponent();
  RingAudio->SetWorldLocation(PhoneAt);
  // A phone rings until it is answered or left behind.
  if (auto* wave = dynamic_cast<SoundWave*>(Ring)) wave->bLooping = true;
  RingAudio->SetSound(Ring);
  RingAudio->AttenuationSettings = RingAttenuation;
  RingAudio->Stop();
}

void CVNBackStreets::CollectActor(Actor* actor) {
  if (actor->ActorHasTag("Watcher")) {
    // If several actors carry the tag, each one is hidden and the last becomes the watcher.
    WatcherActor = actor;
    actor->SetActorHiddenInGame(true);
    actor->SetActorEnableCollision(false);
    return;
  }
  if (actor->ActorHasTag("WatchPoint")) {
    WatchPoints.emplace_back(actor);
    return;
  }
  if (actor->ActorHasTag("ReflectSpot")) {
    ReflectSpotActor = actor;
    return;
  }
  auto* spot = dynamic_cast<CVNSpot*>(actor);
  for (const std::string* tag : RoleTags()) {
    if (!actor->ActorHasTag(*tag)) continue;
    // The prompt is stored before it is cleared below, so SetTaggedVisible can restore it when the
    // spot is shown.
    TaggedActors.push_back({actor, *tag, spot != nullptr ? spot->Prompt : std::string()});
    if (!StartsHidden(*tag)) continue;
    actor->SetActorHiddenInGame(true);
    actor->SetActorEnableCollision(false);
    if (spot != nullptr) spot->Prompt.clear();
  }
}

void CVNBackStreets::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  // The clock runs outside the box and without a player too. The timers here compare against it,
  // so the phone's 15 seconds count from the start of play, not from entering the streets.
  RunTime += DeltaSeconds;

  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  if (player == nullptr) return;
  // This frame's view is kept in a member because GetHeelStepLocation reads it from there. P is
  // the pawn's position, while E and F are the camera's eye and direction, falling back to the
  // pawn when it has no camera.
  Now.Player = player;
  Now.Dt = DeltaSeconds;
  Now.P = player->GetActorLocation();
  Now.E = player->Camera != nullptr ? player->Camera->GetComponentLocation() : Now.P;
  Now.F = player->Camera != nullptr ? player->Camera->GetForwardVector() : player->GetActorForwardVector();
  if (!Inside(AreaMin, AreaMax, Now.P)) {
    LeaveArea();
    return;
  }

  // The order matters: a loop completed in this frame already counts for the doors, and a phone
  // reached in this frame already counts for the way out.
  CountLoops(Now.P);
  if (LoopCount >= 1) {
    // Repeated every frame because each call skips the doors in view; the swap is completed piece
    // by piece as the player looks away.
    SetTaggedVisible(kDoorOpen, false, Now.E, Now.F);
    SetTaggedVisible(kDoorShut, true, Now.E, Now.F);
  }
  UpdateLateWindows(Now);
  UpdatePhone(Now);
  UpdateWayOut(Now);
  UpdateHeels(Now);
  if (Actor* watcher = WatcherActor.Get(); bWatcher && watcher != nullptr) UpdateWatcher(Now, *watcher);
}

// Outside the box the streets fall quiet; the count, the phone and the times are kept.
void CVNBackStreets::LeaveArea() {
  if (RingAudio != nullptr && RingAudio->IsPlaying()) RingAudio->Stop();
  if (Actor* watcher = WatcherActor.Get(); watcher != nullptr && bWatcherShown) {
    watcher->SetActorHiddenInGame(true);
    bWatcherShown = false;
  }
  // The next CountLoops then only records a starting angle, so movement around the centre while
  // outside adds nothing to the turn.
  bHaveAngle = false;
  // NextHeelsTime is left alone and has already passed if heels were active, so they can start
  // again as soon as the player walks back in.
  bHeelsActive = false;
}

void CVNBackStreets::CountLoops(const Vector& P) {
  const auto a = static_cast<float>(std::atan2(P.Y - Center.Y, P.X - Center.X));
  // The sum is signed, so walking back cancels what was turned: half a loop one way and half a
  // loop back leaves zero.
  if (bHaveAngle) TurnedAngle += Unwrap(a - LastAngle);
  LastAngle = a;
  bHaveAngle = true;
  // The first loop needs a total of 2 pi, the second 4 pi, in either direction. The count does not
  // drop when the player turns back; after one loop forwards, the reverse way must reach -4 pi
  // before it adds another.
  if (std::fabs(TurnedAngle) >= static_cast<float>(LoopCount + 1) * kTwoPi) ++LoopCount;
}

void CVNBackStreets::SetTaggedVisible(const std::string& Tag, bool bShow, const Vector& Eye, const Vector& Forward) {
  for (const TaggedActor& entry : TaggedActors) {
    Actor* actor = entry.Actor.Get();
    // Actors already in the wanted state are skipped, which makes it cheap and harmless to call
    // this on every frame.
    if (entry.Tag != Tag || actor == nullptr || actor->IsHidden() == !bShow) continue;
    const Vector at = actor->GetActorLocation();
    // An actor closer than 6000 and within about 75 degrees of the view direction waits for a
    // later call. Walls are not considered, so one hidden behind a corner still waits; beyond 6000
    // the change happens even in view.
    if (Vector::Dist(Eye, at) < 6000 && IsInViewCone(at, Eye, Forward, 0.25f)) continue;
    actor->SetActorHiddenInGame(!bShow);
    // Collision follows visibility, so a hidden door does not block the way.
    actor->SetActorEnableCollision(bShow);
    if (auto* spot = dynamic_cast<CVNSpot*>(actor)) spot->Prompt = bShow ? entry.SavedPrompt : std::string();
  }
}

bool CVNBackStreets::AllVisible(const std::string& Tag) const {
  // Destroyed actors and other tags count as visible, so the result is also true when no actor has
  // the tag.
  return std::all_of(TaggedActors.begin(), TaggedActors.end(), [&](const TaggedActor& entry) {
    const Actor* actor = entry.Actor.Get();
    return entry.Tag != Tag || actor == nullptr || !actor->IsHidden();
  });
}

bool CVNBackStreets::IsInViewCone(const Vector& Target, const Vector& Eye, const Vector& Forward, float Threshold) {
  // Threshold is the cosine of the cone's half angle and Forward must have unit length: 0.25 is
  // about 75 degrees to each side, and a larger value is a narrower cone.
  return Vector::Dot((Target - Eye).GetSafeNormal(), Forward) > Threshold;
}

bool CVNBackStreets::HasLineOfSight(const Vector& Eye, const Vector& Target) const {
  CollisionQueryParams params("CVNWatch", false, GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  // The player and the watcher are both ignored, so neither can block the line between the eye and
  // the watcher's own head.
  params.AddIgnoredActor(WatcherActor.Get());
  HitResult hit;
  return !GetWorld()->LineTraceSingleByChannel(hit, Eye, Target, ECollisionChannel::Visibility, params);
}

void CVNBackStreets::UpdateLateWindows(const View& v) {
  if (bLateWindowsAllShown) return;
  for (const TaggedActor& entry : TaggedActors) {
    const Actor* actor = entry.Actor.Get();
    // One window within 1400 is enough to trigger all of them, and the trigger stays set when the
    // player moves away again.
    if (entry.Tag == kLateWindow && actor != nullptr && Dist2D(actor->GetActorLocation(), v.P) < 1400) {
      LateWindowTrigger = 1.0f;
    }
  }
  if (LateWindowTrigger <= 0.0f) return;
  SetTaggedVisible(kLateWindow, true, v.E, v.F);
  // Once all are shown, later frames return at the top without searching the actors.
  bLateWindowsAllShown = AllVisible(kLateWindow);
}

void CVNBackStreets::UpdatePhone(const View& v) {
  if (RingAudio == nullptr) return;
  const float d = Dist2D(v.P, PhoneAt);
  const float t = RunTime;
  // State 0 is silent, 1 is ringing and 2 is reached, which is final. The ring starts only at a
  // middle distance, so it is heard from afar and draws the player in.
  if (PhoneState == 0 && t > 15 && 2200 < d && d < 4800) {
    RingAudio->Play(0.0f);
    PhoneState = 1;
  } else if (PhoneState == 0 && t > 15 && d < 550) {
    // A player who is already close before any ring counts as having reached the phone, without a
    // sound.
    bPhoneReached = true;
    PhoneState = 2;
  } else if (PhoneState == 1 && d < 550) {
    RingAudio->Stop();
    bPhoneReached = true;
    PhoneState = 2;
  } else if (PhoneState == 1 && d > 7000) {
    // Back to state 0, so the phone can ring again later. Since it starts below 4800 and gives up
    // above 7000, it does not switch on and off at one boundary.
    RingAudio->Stop();
    PhoneState = 0;
  }
}

void CVNBackStreets::UpdateWayOut(const View& v) {
  // Needs both the phone reached and one full loop, in whichever order they happen.
  if (!bPhoneReached || LoopCount < 1 || bWayOutOpen) return;
  SetTaggedVisible(kWayOutWall, false, v.E, v.F);
  SetTaggedVisible(kWayOut, true, v.E, v.F);
  bWayOutOpen = AllVisible(kWayOut);
}

float CVNBackStreets::FeetZ(const View& v) const {
  const CapsuleComponent* capsule = v.Player != nullptr ? v.Player->GetCapsuleComponent() : nullptr;
  // The pawn's location is the middle of its capsule, so half the height is taken off to reach the
  // feet. Without a capsule the location's own height is returned.
  return static_cast<float>(v.P.Z) - (capsule != nullptr ? capsule->GetScaledCapsuleHalfHeight() : 0.0f);
}

void CVNBackStreets::UpdateHeels(const View& v) {
  const float t = RunTime;
  // Vertical speed is left out, so falling does not count as walking.
  const auto s = static_cast<float>(v.Player->GetVelocity().Size2D());
  const bool walking = s > 60;
  if (!bHeelsActive && t > NextHeelsTime && walking) {
    bHeelsActive = true;
    // Starting at 0.3 leaves 0.7 of a step to walk before the first one sounds.
    HeelPhase = 0.3f;
    HeelsEnd = t + 18 + U(0, 18);
    StopTime = -1;
    PendingSteps = 0;
    HeelsPace = 0.86f + U(0, 0.1f);
  }
  if (!bHeelsActive) return;

  if (walking) {
    StopTime = -1;
    // The phase counts steps by distance walked, about 101 units each at pace 1. At speed 400 and
    // pace 0.9 that is roughly 3.6 steps a second, and the two sines vary it by up to 13 percent
    // so the rhythm drifts.
    HeelPhase += v.Dt * s * HeelsPace * 0.009867606f * (1 + 0.09f * std::sin(0.29f * t) + 0.04f * std::sin(1.13f * t));
    if (HeelPhase >= 1) {
      // Taking off 0.92 to 1.08 instead of exactly 1 makes the gaps uneven; a slightly negative
      // phase only delays the next step.
      HeelPhase -= 0.92f + U(0, 0.16f);
      PlayHeelStep(GetHeelStepLocation(), 0.5f);
    }
    // A walking player is followed for up to 8 seconds past the planned end, which leaves time for
    // a stop; when standing, the end applies at once.
    if (t > HeelsEnd + 8) EndHeels();
    return;
  }

  // Stopped: one or two late steps, sometimes none.
  if (StopTime < 0) {
    // StopTime is -1 while walking, so this runs only on the first standing frame and the draw is
    // made once per stop. PendingSteps becomes 1 in half the cases, 2 in three tenths and 0 in the
    // rest.
    StopTime = t;
    const float x = Math::FRand();
    PendingSteps = x < 0.5f ? 1 : (x < 0.8f ? 2 : 0);
  }
  if (PendingSteps == 1 && t - StopTime > 0.5f) {
    PlayHeelStep(GetHeelStepLocation(), 0.55f);
    PendingSteps = 0;
  } else if (PendingSteps == 2 && t - StopTime > 1.15f) {
    PlayHeelStep(GetHeelStepLocation(), 0.45f);
    PendingSteps = 0;
  }
  if (t - StopTime > 5 || t > HeelsEnd) EndHeels();
}

void CVNBackStreets::EndHeels() {
  bHeelsActive = false;
  // The pause until the next heels is 25 to 55 seconds.
  NextHeelsTime = RunTime + 25 + U(0, 30);
}

Vector CVNBackStreets::GetHeelStepLocation() const {
  // Behind means opposite to where the camera looks, not to where the player walks. The step lands
  // 650 to 1000 units back and up to 140 to either side.
  const Vector back = FlatUnit(-Now.F);
  const Vector side(back.Y, -back.X, 0);
  const float distance = 650 + U(0, 350);
  const float offset = U(0, 280) - 140;
  Vector at = Now.P + back * distance + side * offset;
  // The height comes from the player's own feet, not from the ground at the step.
  at.Z = FeetZ(Now) + 5;
  return at;
}

void CVNBackStreets::PlayHeelStep(const Vector& Location, float Volume) {
  // An empty list must stop here, as the random range would be invalid and the modulo below would
  // divide by zero.
  if (Heels.empty()) return;
  const auto n = static_cast<int32_t>(Heels.size());
  int32_t i = Math::RandRange(0, n - 1);
  // Avoids the same sound twice in a row by taking the next one: with four sounds a repeated 3
  // becomes 0. A list of one has to repeat.
  if (i == LastHeel) i = (i + 1) % n;
  LastHeel = i;
  GameplayStatics::PlaySoundAtLocation(GetWorld(), Heels[static_cast<size_t>(i)], Location, Rotator(), Volume,
                                       0.94f + U(0, 0.11f), 0.0f, Near);
}

void CVNBackStreets::UpdateWatcher(const View& v, Actor& watcher) {
  const auto watchTest = static_cast<float>(CVarWatchTest.GetValueOnGameThread());
  // A figure placed in this frame is left alone until the next, when the block below starts to
  // judge it.
  if (ShowAtReflectSpot(v, watcher)) return;
  if (bReflectActive) {
    const Actor* spot = ReflectSpotActor.Get();
    const Vector w = watcher.GetActorLocation();
    // The chest must be at least about 93 degrees away from the view direction; once the player
    // turns round towards it, the watcher vanishes. Otherwise it stays up to 8 seconds while the
    // player keeps within 250 of the spot.
    const bool behind = Vector::Dot((w + Vector(0, 0, 120) - v.E).GetSafeNormal(), v.F) <= -0.05;
    const bool stays =
        behind && RunTime - WatcherShownTime <= 8 && spot != nullptr && Dist2D(v.P, spot->GetActorLocation()) <= 250;
    if (!stays) {
      bReflectActive = false;
      HideWatcher(watcher, RunTime + 40);
    }
    return;
  }
  // Brings the next appearance to at most a second away. Taking the minimum keeps the time fixed
  // once set, where a plain assignment would push it ahead on every frame.
  if (watchTest > 0) NextWatcherTime = std::min(NextWatcherTime, RunTime + 1);
  if (!bWatcherShown && RunTime > NextWatcherTime) ShowAtWatchPoint(v, watcher, watchTest);
  if (!bWatcherShown) return;

  const Vector w = watcher.GetActorLocation();
  const Vector head = w + Vector(0, 0, 185);
  // Counts as looked at when the head is within about 53 degrees of the view direction and nothing
  // stands between.
  if (Vector::Dot((head - v.E).GetSafeNormal(), v.F) > 0.6 && HasLineOfSight(v.E, head)) {
    bWatcherSeen = true;
    UnlookedTime = 0;
  } else {
    UnlookedTime += v.Dt;
  }
  if (watchTest > 0) return;
  // Three ways to vanish: seen and then out of sight for over 0.2 seconds, approached within 1400,
  // or not noticed for 25 seconds. The watch test returns before this and keeps the figure
  // standing.
  if ((bWatcherSeen && UnlookedTime > 0.2f) || Dist2D(v.P, w) < 1400 ||
      (!bWatcherSeen && RunTime - WatcherShownTime > 25)) {
    HideWatcher(watcher, RunTime + 30 + U(0, 40));
  }
}

// Once per level: the watcher stands right behind the player looking into the shop window.
bool CVNBackStreets::ShowAtReflectSpot(const View& v, Actor& watcher) {
  const Actor* spot = ReflectSpotActor.Get();
  if (bWatcherShown || bReflectDone || spot == nullptr) return false;
  // The player must be within 180 of the spot and face within about 37 degrees of its forward
  // direction. Leaving is judged at 250, so a small step back does not end the scene.
  if (Dist2D(v.P, spot->GetActorLocation()) >= 180 ||
      Vector::Dot(spot->GetActorForwardVector(), FlatUnit(v.F)) <= 0.8) {
    return false;
  }
  Vector at = v.P + FlatUnit(-v.F) * 230;
  // Set to the feet's height because v.P lies at the middle of the player's capsule.
  at.Z = FeetZ(v);
  watcher.K2_SetActorLocation(at, false, nullptr, false);
  watcher.SetActorRotation(YawToward(at, v.P));
  watcher.SetActorHiddenInGame(false);
  WatcherShownTime = RunTime;
  bWatcherShown = bReflectDone = bReflectActive = true;
  return true;
}

void CVNBackStreets::ShowAtWatchPoint(const View& v, Actor& watcher, float watchTest) {
  const Vector flatF = FlatUnit(v.F);
  std::vector<Actor*> candidates;
  for (const WeakObjectPtr<Actor>& point : WatchPoints) {
    Actor* actor = point.Get();
    if (actor == nullptr) continue;
    const Vector at = actor->GetActorLocation();
    const float d = Dist2D(at, v.P);
    // The lower limit lies well above the 1400 at which UpdateWatcher hides the figure, so it does
    // not vanish as soon as it is placed.
    if (d < 2200 || d > 6500) continue;
    const double facing = Vector::Dot(FlatUnit(at - v.P), flatF);
    // In normal play the point must lie between about 39 and 83 degrees off the view direction, at
    // the edge of sight. Under the watch test it must be within about 32 degrees, straight ahead.
    const bool inView = watchTest > 0 ? facing >= 0.85 : (facing >= 0.12 && facing <= 0.78);
    if (inView && HasLineOfSight(v.E, at + Vector(0, 0, 185))) candidates.push_back(actor);
  }
  if (candidates.empty()) {
    // With no suitable point the search is repeated after 2 seconds instead of on every frame,
    // which saves the line traces.
    NextWatcherTime = RunTime + 2;
    return;
  }
  const Actor* point = candidates[static_cast<size_t>(Math::RandRange(0, static_cast<int32_t>(candidates.size()) - 1))];
  const Vector at = point->GetActorLocation();
  watcher.K2_SetActorLocation(at, false, nullptr, false);
  watcher.SetActorRotation(YawToward(at, v.P));
  watcher.SetActorHiddenInGame(false);
  UnlookedTime = 0;
  WatcherShownTime = RunTime;
  bWatcherShown = true;
  // Cleared for each appearance; otherwise a sighting from last time would make the figure vanish
  // after 0.2 seconds unlooked at.
  bWatcherSeen = false;
}

void CVNBackStreets::HideWatcher(Actor& watcher, float nextTime) {
  watcher.SetActorHiddenInGame(true);
  bWatcherShown = false;
  // nextTime is a moment on the RunTime clock, not a delay, so callers add the current time
  // themselves.
  NextWatcherTime = nextTime;
}
