// The director's frame: the fade, warps and doors finishing, lines shown one
// after another, the hint, and the work of each state (title, walking,
// sitting, the letter, the notebook, sleep, the pause menu, the fall).
#include <cmath>

#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Platform/PlatformProcess.h"

namespace {

// Each frame moves the fade first, then finishes what waits for a black screen (a warp or a level
// change), then plays lines and the hint, and last runs the handler of the current state. The
// handlers start a warp or a door by setting shared fields such as FadeTarget, WarpPending and
// DoorDestination, which Tick acts on once the fade is dark. QueueLine only appends; AdvanceLines
// does the showing. The state handlers use Player unchecked, because Tick returns before them when
// it is gone.
constexpr const char* kTitleHint =
    "WASD to wander  \xC2\xB7  mouse to look  \xC2\xB7  E to sit, read, rest  \xC2\xB7  H hides the text  \xC2\xB7  "
    "Esc to pause";

Vector RootLocation(const Actor* actor) {
  const SceneComponent* root = actor->GetRootComponent();
  return root != nullptr ? root->GetComponentLocation() : Vector();
}

// Exponential easing that snaps once the difference is tiny.
float EaseTo(float current, float target, float dt, float rate) {
  const float diff = target - current;
  if (diff * diff < 1e-8f) return target;
  // The clamp lets a long frame land on the target instead of passing it. At rate 0.35 a 0.1 s
  // frame closes 3.5% of the gap.
  return current + diff * Math::Clamp(rate * dt, 0.0f, 1.0f);
}

// A walk-in spot that is live, shown, has the prefix and lies within reach of the pawn.
bool IsWalkedInto(const CVNSpot* spot, const char* prefix, const Vector& pawn, double maxHeight) {
  if (spot == nullptr || spot->IsHidden() || !Str::StartsWith(spot->Id, prefix, true)) return false;
  const Vector p = RootLocation(spot);
  // Radius is measured flat and height separately, up or down, so a spot on another floor does not
  // trigger.
  return Vector::Dist2D(pawn, p) < spot->Radius && std::fabs(p.Z - pawn.Z) < maxHeight;
}

}  // namespace

// Linear, unlike EaseTo: at speed 0.45 a full fade takes about 2.2 s. The step is clamped to the
// gap, so it cannot overshoot.
float Approach(float Current, float Target, float Dt, float Speed) {
  const float diff = Target - Current;
  if (diff * diff < 1e-8f) return Target;
  const float step = Dt * Speed;
  return Current + Math::Clamp(diff, -step, step);
}

void CVNDirector::QueueLine(const std::string& Text, float Seconds) { LineQueue.push_back({Text, Seconds}); }

// The first telling is queued even behind other lines. A repeat is only filler: it needs a
// non-empty pool, no line showing or waiting, and a 70% draw. SaidKeys is shared with the "hear:"
// spots.
void CVNDirector::TellOnce(const std::string& Key, const std::string& First, const std::vector<std::string>& Pool) {
  const bool isNew = SaidKeys.insert(Key).second;
  if (isNew) {
    QueueLine(First, 5.5f);
    return;
  }
  if (!Pool.empty() && LineStage == 0 && LineQueue.empty() && Math::FRand() < 0.7f) {
    const int32_t last = static_cast<int32_t>(Pool.size()) - 1;
    QueueLine(Pool[static_cast<size_t>(Math::RandRange(0, last))], 5.5f);
  }
}

bool CVNDirector::WasKeyJustPressed(const std::string& Key) const {
  const PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0);
  return pc != nullptr && pc->WasInputKeyJustPressed(Key);
}

bool CVNDirector::IsHill() const {
  const std::string& map = GetWorld()->GetMapName();
  // "RedHills" also contains "Hill", so it has to be ruled out by name.
  return Str::Contains(map, "Hill", true) && !Str::Contains(map, "RedHills", true);
}

// Vertical speed is left out, so climbing straight up a ladder counts as standing still.
float CVNDirector::GetPlayerSpeed2D(const Actor* Pawn) {
  if (Pawn == nullptr) return 0.0f;
  const Vector v = Pawn->GetVelocity();
  return static_cast<float>(std::sqrt(v.X * v.X + v.Y * v.Y));
}

bool CVNDirector::BackKeyPressed() const {
  return WasKeyJustPressed("Escape") || WasKeyJustPressed("Gamepad_Special_Right");
}

bool CVNDirector::ActKeyPressed() const {
  return WasKeyJustPressed("E") || WasKeyJustPressed("Gamepad_FaceButton_Bottom");
}

void CVNDirector::Tick(float DeltaSeconds) {
  const float dt = DeltaSeconds;
  Actor::Tick(dt);
  StateTime += dt;
  PhotoConsentTick();
  FadeAlpha = Approach(FadeAlpha, FadeTarget, dt, FadeSpeed);
  if (WarpPending && FadeAlpha > 0.98f && Player.IsValid()) CompleteWarp();
  // The fast fade set by Warp lasts until the screen is clear again, so both halves of a warp run
  // at the same speed.
  if (!WarpPending && FadeTarget == 0.0f && FadeAlpha < 0.02f) FadeSpeed = 0.45f;

  if (!DoorDestination.empty() && FadeAlpha > 0.98f) {
    // Copied because the member is cleared before the level opens, which keeps a following frame
    // from asking for it again.
    const std::string destination = DoorDestination;
    DoorDestination.clear();
    GameplayStatics::OpenLevel(GetWorld(), destination, true, "Door");
    return;
  }
  AdvanceLines(dt);
  const bool hintShowing = HintUntil > GetWorld()->GetTimeSeconds();
  HintAlpha = Approach(HintAlpha, hintShowing ? 1.0f : 0.0f, dt, 1.2f);
  if (!Player.IsValid()) return;

  QuestionsTick(dt);
  // Falling and landing return early, so the pause key, the H key and the swing do nothing during
  // them.
  if (State == 7 || State == 8) {
    if (IsScriptActive()) RunScript(dt);
    if (State == 7) {
      FallTick(dt);
    } else {
      LandTick(dt);
    }
    return;
  }
  if (State == 6) {
    // While a script is active it alone drives the paused game. The return below keeps the press
    // that closes the menu from reopening it in the same frame.
    if (!IsScriptActive()) {
      if (BackKeyPressed()) ClosePauseMenu();
    } else {
      RunScript(dt);
    }
    return;
  }

  if (IsScriptActive()) RunScript(dt);
  // A letter and the notebook use Escape to close themselves, and sleep cannot be paused, so those
  // states are left out.
  if ((State == 0 || State == 1 || State == 2) && BackKeyPressed()) {
    OpenPauseMenu();
    return;
  }
  if (WasKeyJustPressed("H")) HideText = !HideText;
  const bool act = ActKeyPressed();
  MoveSwing(dt);
  // One handler runs per frame, even if it changes State. The E press that closes a letter
  // therefore cannot also interact with something as a walking press.
  switch (State) {
    case 0:
      TickTitle();
      break;
    case 2:
      TickSitting(dt);
      break;
    case 3:
      TickLetter(act);
      break;
    case 4:
      if (WasKeyJustPressed("Escape")) CloseNotebook(false);
      break;
    case 5:
      TickSleeping(dt);
      break;
    default:
      TickWalking(dt, act);
      break;
  }
}

// The caller has checked Player and that the screen is dark.
void CVNDirector::CompleteWarp() {
  CVNPlayer* player = Player.Get();
  player->K2_SetActorLocation(WarpTarget, false, nullptr, true);
  player->HaveLastZ = false;
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->SetControlRotation(Rotator(0, WarpYaw, 0));
  }
  // Without this a rescued player would arrive still falling at the old speed.
  if (CharacterMovementComponent* movement = player->GetCharacterMovement()) movement->Velocity = Vector();
  WarpPending = false;
  FadeTarget = 0;
  player->InputEnabled = true;
  if (!WarpLine.empty()) QueueLine(WarpLine, 4.0f);
}

// One line at a time: 1.6 s in, its hold, 1.8 s out; the text stays until the next replaces it.
void CVNDirector::AdvanceLines(float Dt) {
  switch (LineStage) {
    case 0:
      if (!LineQueue.empty()) {
        CurrentLine = LineQueue.front().Text;
        LineHold = LineQueue.front().Seconds;
        LineQueue.erase(LineQueue.begin());
        LineStage = 1;
      }
      break;
    case 1:
      LineAlpha += 0.625f * Dt;
      if (LineAlpha >= 1.0f) {
        LineAlpha = 1.0f;
        LineStage = 2;
      }
      break;
    case 2:
      LineHold -= Dt;
      // Written as a negation so that a NaN hold also ends. A 5.5 s line takes about 8.9 s with
      // both fades.
      if (!(LineHold > 0.0f)) LineStage = 3;
      break;
    case 3:
      LineAlpha -= 0.5555556f * Dt;
      if (!(LineAlpha > 0.0f)) {
        LineAlpha = 0.0f;
        LineStage = 0;
      }
      break;
    default:
      break;
  }
}

// The swing always sways a little, and higher while the player sits on it.
void CVNDirector::MoveSwing(float Dt) {
  Actor* pivot = SwingPivot.Get();
  if (pivot == nullptr) return;
  const float target = OnSwing ? 26.0f : 3.0f;
  const float rate = OnSwing ? 0.35f : 1.5f;
  SwingAmplitude = EaseTo(SwingAmplitude, target, Dt, rate);
  // The phase runs on when the player sits or stands, so the swing changes pace without a jump. A
  // full sway takes about 3.6 s occupied and 5.7 s empty.
  SwingPhase += (OnSwing ? 1.75f : 1.1f) * Dt;
  pivot->SetActorRotation(Rotator(0, 0, std::sin(SwingPhase) * SwingAmplitude));
}

void CVNDirector::TickTitle() {
  TitleAlpha = 1;
  if (!UpdateUrl.empty() && WasKeyJustPressed("U")) PlatformProcess::LaunchURL(UpdateUrl);
  if (!(ActKeyPressed() || WasKeyJustPressed("LeftMouseButton") || WasKeyJustPressed("SpaceBar"))) return;
  // From here TickWalking fades the title out.
  TitleAlpha = 0.999f;
  Player->InputEnabled = true;
  State = 1;
  if (CVNSoundscape* sound = Soundscape.Get()) sound->Start();
  Hint = kTitleHint;
  HintUntil = static_cast<float>(GetWorld()->GetTimeSeconds()) + 14.0f;
  QueueLine("It's still afternoon here.", 4.5f);
  QueueLine("Nobody needs you anywhere today.", 5.0f);
}

void CVNDirector::TickSitting(float Dt) {
  PromptAlpha = Approach(PromptAlpha, 0, Dt, 3);
  // Tested before the general keys, because Space also stands up from any seat. LetGo comes second
  // so that its state 7, with input and collision off, is what remains.
  if (Str::EqualsIgnoreCase(SitKind, "edge") && WasKeyJustPressed("SpaceBar")) {
    StandUp();
    LetGo();
    return;
  }
  if (ActKeyPressed() || WasKeyJustPressed("W") || WasKeyJustPressed("S") || WasKeyJustPressed("A") ||
      WasKeyJustPressed("D") || WasKeyJustPressed("SpaceBar")) {
    StandUp();
  }
}

void CVNDirector::TickLetter(bool Act) {
  if (!(Act || WasKeyJustPressed("Escape") || WasKeyJustPressed("LeftMouseButton"))) return;
  LetterText.clear();
  LeaveToWalking();
}

// The hour changes once, in the frame that passes 2.6 s; the player wakes after 8.
void CVNDirector::TickSleeping(float Dt) {
  // StateTime - Dt is the previous frame's time: with 0.02 s frames, 2.61 passes (2.59 before) and
  // 2.63 does not (2.61 before).
  if (StateTime > 2.6f && !(StateTime - Dt > 2.6f)) {
    if (CVNDayCycle* cycle = DayCycle.Get()) {
      cycle->Hour = WakeHour;
      cycle->ApplyHour();
    }
    QueueLine("You sleep without dreaming.", 2.5f);
  }
  if (StateTime <= 8.0f) return;
  FadeTarget = 0;
  // If nothing else was queued, the sleeping line ends near 8.5 s, so this one follows it.
  QueueLine(WakeLine, 5.5f);
  LeaveToWalking();
}

void CVNDirector::LeaveToWalking() {
  Player->InputEnabled = true;
  State = 1;
  StateTime = 0;
}

void CVNDirector::TickWalking(float Dt, bool Act) {
  if (TitleAlpha > 0) TitleAlpha = Approach(TitleAlpha, 0, Dt, 0.6f);
  CVNPlayer* player = Player.Get();
  // Walking off the hill starts the same fall as Space at the edge, once the player is 250 cm
  // below the hilltop's centre.
  if (IsHill() && RootLocation(player).Z < HillCentre.Z - 250) {
    LetGo();
    return;
  }
  // F8 in the city goes back to the hill through a door of its own: the fade, then the hill by "Door".
  if (MapHas("RainTest") && !WarpPending && DoorDestination.empty() && WasKeyJustPressed("F8")) {
    DoorDestination = "/Game/Hill/Hill";
    FadeTarget = 1;
    player->InputEnabled = false;
    return;
  }
  if (!IsHill() && !WarpPending && DoorDestination.empty()) RescueFall(Dt);
  IdleTime = GetPlayerSpeed2D(player) > 25.0f ? 0.0f : IdleTime + Dt;
  UpdatePrompt();
  // RescueFall may have started a warp just above, and a second Warp call would overwrite its
  // target.
  if (!WarpPending) WalkIntoWarps();
  UpdateLadders();
  WalkIntoLines();
  if (Act) Interact();
  PlaceLines();
}

// Off a ledge away from the hill: a long fast drop below the last floor warps back to it.
void CVNDirector::RescueFall(float Dt) {
  CVNPlayer* player = Player.Get();
  const CharacterMovementComponent* movement = player->GetCharacterMovement();
  if (movement == nullptr) return;
  const Vector location = RootLocation(player);
  SafeTimer += Dt;
  // A safe spot is stored at most every half second, and only with solid floor underfoot. The
  // timer also runs in the air, so a landing after a longer jump is stored at once.
  if (movement->IsMovingOnGround() && movement->CurrentFloor.bBlockingHit && SafeTimer > 0.5f) {
    SafeSpot = location;
    SafeYaw = static_cast<float>(player->GetControlRotation().Yaw);
    HaveSafeSpot = true;
    SafeTimer = 0;
  }
  // Both speed and depth are required, so ordinary drops are left alone. From a safe height of
  // 500, the player must be below -1300 and falling faster than 1200 cm/s.
  if (HaveSafeSpot && movement->IsFalling() && movement->Velocity.Z < -1200 && location.Z < SafeSpot.Z - 1800) {
    // Warp reads metres, hence the division by 100; two decimals keep the position to the
    // centimetre. The empty part after the last comma is dropped, so no line is spoken on arrival.
    Warp(Str::Printf("%.2f,%.2f,%.2f,%.1f,", SafeSpot.X / 100, SafeSpot.Y / 100, SafeSpot.Z / 100,
                     static_cast<double>(SafeYaw)));
  }
}

void CVNDirector::WalkIntoWarps() {
  const Vector pawn = RootLocation(Player.Get());
  for (const WeakObjectPtr<CVNSpot>& weak : Spots) {
    const CVNSpot* spot = weak.Get();
    if (!IsWalkedInto(spot, "warp:", pawn, 220)) continue;
    Warp(Str::RightChop(spot->Id, 5));
    // Only one warp can be pending, so the first matching spot in Spots wins.
    return;
  }
}

// Each "hear:" key speaks once per level, however often it is walked through.
void CVNDirector::WalkIntoLines() {
  const Vector pawn = RootLocation(Player.Get());
  for (const WeakObjectPtr<CVNSpot>& weak : Spots) {
    const CVNSpot* spot = weak.Get();
    if (!IsWalkedInto(spot, "hear:", pawn, 400) || SaidKeys.count(spot->Id) != 0) continue;
    // The key is the whole Id, ignoring case, so two spots with the same text speak once between
    // them.
    SaidKeys.insert(spot->Id);
    QueueLine(Str::RightChop(spot->Id, 5), 4.5f);
  }
}
