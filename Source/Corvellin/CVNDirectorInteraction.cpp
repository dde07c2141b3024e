// What the player can do where they stand and look: the prompt's target (a
// spot, or the hill's edge and grass), using it, the seats, and the lines tied
// to places and time (the house, the sheets, standing idle, nightfall).
#include <cmath>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/World.h"

namespace {

// Each UpdatePrompt picks one target, a spot or a part of the hill, and fades its words in;
// Interact then acts on whatever was picked last. Seats go through SitDown, which sets the view,
// the day's speed and state 2, and StandUp undoes them. Doors, letters and the bed only set a
// state or a fade here and switch the player's input off. PlaceLines works apart from the prompt
// and speaks when the player's place, idle time or the night calls for it.
Vector RootLocation(const Actor* actor) {
  const SceneComponent* root = actor->GetRootComponent();
  return root != nullptr ? root->GetComponentLocation() : Vector();
}

// The flat direction from a to b; zero when b stands on a.
Vector FlatDirection(const Vector& a, const Vector& b) {
  const Vector d(b.X - a.X, b.Y - a.Y, 0);
  const double size2 = d.SizeSquared();
  // The tiny limit avoids a division by zero. A zero direction gives a dot product of 0, which
  // fails the 0.35 facing tests below.
  return size2 < 1e-8 ? Vector() : d / std::sqrt(size2);
}

float YawOf(const Vector& v) { return static_cast<float>(Math::RadiansToDegrees(std::atan2(v.Y, v.X))); }

// A spot left out here can still do something: PlaceLines finds "sheets" by its id and never asks
// this.
bool IsOfferable(const CVNSpot* spot) {
  return spot != nullptr && !spot->IsHidden() && !spot->Prompt.empty() && !Str::StartsWith(spot->Id, "warp:", true) &&
         !Str::StartsWith(spot->Id, "hear:", true);
}

// The lines of places and things: the first time a key is used, then now and again one of its pool.
struct PlaceLine {
  const char* Key;
  const char* First;
  std::vector<std::string> Pool;
};

// The order matters only for the first row, which LineFor also returns for an unknown key. An
// empty pool means the key has nothing but its first line.
const PlaceLine kLines[] = {
    {"edge",
     "Below the clouds, somewhere, it's a weekday.",
     {"The clouds move slower than they look.", "Nothing down there is waiting for you."}},
    {"grass", "From down here the clouds take their time.", {"One of them looks like the house. Then it doesn't."}},
    {"porch",
     "The porch boards give a little, the way they always have.",
     {"The afternoon stays longer on the porch.", "Somewhere behind you, the chimes agree."}},
    {"swing",
     "The swing knows the way back and forth by heart.",
     {"Back. Forth. Nothing else to decide.", "The ropes creak, kindly."}},
    {"cups", "Two cups. One is still warm.", {"Nobody left. Nobody came."}},
    {"calendar", "The page says Sunday. It has said Sunday for a while.", {"No appointments. Not one."}},
    {"painting",
     "Someone painted this hill, house and all, from very far away.",
     {"In the painting it's afternoon too."}},
    {"radio", "The radio only ever finds the one station.", {}},
    {"mail_empty", "The mailbox is empty. That's allowed.", {}},
    {"inside", "The door was never locked.", {}},
    {"sheets", "The sheets are cool and smell of sun.", {}},
    {"idle", "You've stopped going anywhere. That's fine.", {}},
    {"night", "The stars came out without making a fuss.", {}},
};

// Keys match in any letter case. The result refers into the table, so it stays valid after the
// call.
const PlaceLine& LineFor(const std::string& key) {
  for (const PlaceLine& line : kLines) {
    if (Str::EqualsIgnoreCase(line.Key, key)) return line;
  }
  return kLines[0];
}

constexpr const char* kMorningLine = "Morning. The light got here before you did.";
constexpr const char* kEveningLine = "You wake to the evening. Nothing was missed.";

}  // namespace

void CVNDirector::UpdatePrompt() {
  CVNPlayer* player = Player.Get();
  Target.Reset();
  TargetKind.clear();
  const Vector eye = player->GetEyeLocation();
  Vector view = player->GetViewDirection();
  // Flattened and scaled back to length 1, so looking down at a spot doesn't weaken the facing
  // test. Looking straight up or down leaves about zero, and then nothing counts as faced.
  view.Z = 0;
  if (view.SizeSquared() > 1e-8) view = view / view.Size();

  float best = 1e9f;
  for (const WeakObjectPtr<CVNSpot>& weak : Spots) {
    CVNSpot* spot = weak.Get();
    if (!IsOfferable(spot)) continue;
    const Vector p = RootLocation(spot);
    // The distance below ignores height, so this keeps out spots far above or below the eye.
    if (std::fabs(p.Z - eye.Z) > 220) continue;
    const float d = static_cast<float>(Vector::Dist2D(eye, p));
    if (d > spot->Radius) continue;
    // 0.35 is the cosine of about 70 degrees, so the spot must lie within that angle of the view.
    // Within 70 units the angle is not asked for, as a small step there would swing it widely.
    if (spot->bNeedFacing && d > 70 && Vector::Dot(FlatDirection(eye, p), view) < 0.35) continue;
    // The nearest spot wins; at equal distance the earlier one in Spots stays.
    if (d < best) {
      Target = spot;
      best = d;
    }
  }
  std::string text = Target.IsValid() ? PromptFor(Target.Get()) : std::string();

  if (!Target.IsValid() && IsHill()) {
    const Vector pawn = RootLocation(player);
    // In hundreds of units, so the 13.4 below is a ring 1340 from the centre. Beyond it the player
    // must also look outward, within about 70 degrees.
    const double r = Vector::Dist2D(HillCentre, pawn) / 100;
    if (r > 13.4 && Vector::Dot(view, FlatDirection(HillCentre, pawn)) > 0.35) {
      TargetKind = "edge";
      text = "sit at the edge";
    } else if (IdleTime > 2.5f && r < 13.4 && Vector::DistSquared2D(pawn, HouseDoor) >= 108900) {
      // Offered inside the ring after standing idle a while, and at least 330 from the house door:
      // 108900 is 330 squared, which saves a root.
      TargetKind = "grass";
      text = "lie back in the grass";
    }
  }
  // An empty text leaves the old words in place, so they can still be read while the alpha goes
  // down to 0.
  if (!text.empty()) Prompt = text;
  PromptAlpha = Approach(PromptAlpha, text.empty() ? 0.0f : 1.0f, GetWorld()->GetDeltaSeconds(), 3);
}

// Spots whose action depends on the moment get words for what using them would do now; the others
// keep their own Prompt. Without a day cycle the lamp reads as off and the bed as by day.
std::string CVNDirector::PromptFor(const CVNSpot* Spot) const {
  const CVNDayCycle* cycle = DayCycle.Get();
  const CVNSoundscape* sound = Soundscape.Get();
  if (Str::EqualsIgnoreCase(Spot->Id, "lamp")) {
    return cycle != nullptr && cycle->bLampOn ? "switch off the lamp" : "switch on the lamp";
  }
  if (Str::EqualsIgnoreCase(Spot->Id, "radio")) {
    return sound != nullptr && !sound->bRadioOn ? "turn the radio on" : "turn the radio off";
  }
  if (Str::EqualsIgnoreCase(Spot->Id, "mailbox")) {
    return LettersRead < LetterCount ? "open the mailbox" : "the mailbox is empty now";
  }
  if (Str::EqualsIgnoreCase(Spot->Id, "bed")) {
    return cycle != nullptr && cycle->Night > 0.5f ? "sleep until morning" : "lie down for a while";
  }
  return Spot->Prompt;
}

// TargetKind is filled only when no spot was found, so the kinds and the spot can't compete. With
// neither, nothing happens.
void CVNDirector::Interact() {
  if (Str::EqualsIgnoreCase(TargetKind, "edge")) {
    SitAtEdge();
  } else if (Str::EqualsIgnoreCase(TargetKind, "grass")) {
    LieInGrass();
  } else if (CVNSpot* spot = Target.Get()) {
    UseSpot(spot);
  }
}

void CVNDirector::SitAtEdge() {
  CVNPlayer* player = Player.Get();
  const Vector out = FlatDirection(HillCentre, RootLocation(player));
  // The seat is always 1530 from the centre, on the line through the player. Someone 1400 out
  // along X is moved to 1530 along X, facing yaw 0, at 85 above the ground found there.
  const Vector base = HillCentre + out * 1530.0;
  SitDown("edge", Vector(base.X, base.Y, GroundZ(base) + 85), YawOf(out), 100, nullptr, 8);
  player->SetViewPitch(-6);
  // Replaces the hint and its shorter time that SitDown has just set, so it must come after that
  // call.
  Hint = "E to stand up  \xC2\xB7  Space to let go";
  HintUntil = static_cast<float>(GetWorld()->GetTimeSeconds()) + 8.0f;
  const PlaceLine& line = LineFor("edge");
  TellOnce(line.Key, line.First, line.Pool);
}

// The player stays where they are, 28 above the ground, and keeps the direction they were looking
// in; only the pitch is turned up to the sky.
void CVNDirector::LieInGrass() {
  CVNPlayer* player = Player.Get();
  const Vector p = RootLocation(player);
  const float yaw = static_cast<float>(player->GetViewDirection().Rotation().Yaw);
  SitDown("grass", Vector(p.X, p.Y, GroundZ(p) + 28), yaw, 180, nullptr, 6);
  player->SetViewPitch(62);
  const PlaceLine& line = LineFor("grass");
  TellOnce(line.Key, line.First, line.Pool);
}

// Ids with a prefix carry their argument behind it: "door:attic" gives the destination "attic".
// The rest are whole words, matched in any letter case, and an unknown id does nothing.
void CVNDirector::UseSpot(CVNSpot* Spot) {
  const std::string& id = Spot->Id;
  CVNPlayer* player = Player.Get();
  CVNSoundscape* sound = Soundscape.Get();
  CVNDayCycle* cycle = DayCycle.Get();
  auto is = [&id](const char* word) { return Str::EqualsIgnoreCase(id, word); };
  auto tell = [this](const std::string& key) {
    const PlaceLine& line = LineFor(key);
    TellOnce(key, line.First, line.Pool);
  };

  if (Str::StartsWith(id, "door:", true)) {
    // Only starts the fade and notes where to go. While the destination is set, OpenPauseMenu
    // refuses to open.
    DoorDestination = Str::RightChop(id, 5);
    FadeTarget = 1;
    player->InputEnabled = false;
    if (sound != nullptr) sound->PlayPaper();
  } else if (Str::StartsWith(id, "say:", true)) {
    // The whole id is the key, so spots with different texts are told separately.
    TellOnce(id, Str::RightChop(id, 4), {});
  } else if (Str::StartsWith(id, "tp:", true)) {
    Warp(Str::RightChop(id, 3));
  } else if (is("porch")) {
    SitDown("porch", RootLocation(Spot) + Vector(0, 0, 78), 90, 110, nullptr, 8);
    tell("porch");
  } else if (is("swing")) {
    // Without a pivot there is nothing to hang the seat on, so the swing can't be used. OnSwing
    // stays set until StandUp clears it.
    if (Actor* pivot = SwingPivot.Get()) {
      OnSwing = true;
      SitDown("swing", RootLocation(Spot) + Vector(0, 0, 72), 90, 70, pivot->GetRootComponent(), 1);
      tell("swing");
    }
  } else if (is("cups") || is("calendar") || is("painting")) {
    // In lower case, so the key is the same however the spot's id is written.
    tell(Str::ToLower(id));
  } else if (is("radio")) {
    if (sound != nullptr) sound->bRadioOn = !sound->bRadioOn;
    // Read after the switch, so the line comes as the radio goes off, or when there is no
    // soundscape to switch.
    if (sound == nullptr || !sound->bRadioOn) tell("radio");
  } else if (is("lamp")) {
    if (cycle != nullptr) cycle->bLampOn = !cycle->bLampOn;
  } else if (is("mailbox")) {
    OpenLetter();
  } else if (is("notebook")) {
    OpenNotebook();
  } else if (is("bed")) {
    LieDown();
  }
}

// The next letter, or the empty mailbox after the sixth. A count below zero
// (an edited "letters.txt") starts the letters over from the first.
void CVNDirector::OpenLetter() {
  if (LettersRead >= LetterCount) {
    const PlaceLine& line = LineFor("mail_empty");
    TellOnce(line.Key, line.First, line.Pool);
    return;
  }
  if (LettersRead < 0) LettersRead = 0;
  LetterText = Letters[LettersRead];
  // Counted before saving, so the file holds the number of letters opened: the first one writes
  // "1" and shows Letters[0].
  LettersRead += 1;
  if (CVNSoundscape* sound = Soundscape.Get()) sound->PlayPaper();
  FileHelper::SaveStringToFile(std::to_string(LettersRead), Paths::Combine(Paths::ProjectSavedDir(), "letters.txt"));
  Player->InputEnabled = false;
  State = 3;
  StateTime = 0;
}

// At night the player sleeps until morning, by day until evening.
void CVNDirector::LieDown() {
  const CVNDayCycle* cycle = DayCycle.Get();
  // The hour catches an evening whose Night is still low: 19.0 wakes at 7.2, while 6.0 with a low
  // Night wakes at 17.4. Without a day cycle it counts as day.
  const bool night = cycle != nullptr && (cycle->Night > 0.5f || cycle->Hour >= 18.5f || cycle->Hour < 6.0f);
  WakeHour = night ? 7.2f : 17.4f;
  WakeLine = night ? kMorningLine : kEveningLine;
  FadeTarget = 1;
  Player->InputEnabled = false;
  State = 5;
  StateTime = 0;
}

// The shared way into every seat. Kind is kept so StandUp knows whether the swing has to be
// released, and DaySpeed becomes the day's time scale until then.
void CVNDirector::SitDown(const std::string& Kind, const Vector& Seat, float Yaw, float YawRange,
                          SceneComponent* Attach, float DaySpeed) {
  SitKind = Kind;
  Player->SitAt(Seat, Yaw, YawRange, Attach);
  if (CVNDayCycle* cycle = DayCycle.Get()) cycle->TimeScale = DaySpeed;
  Hint = "E or any movement key to stand up";
  HintUntil = static_cast<float>(GetWorld()->GetTimeSeconds()) + 5.0f;
  State = 2;
  StateTime = 0;
}

void CVNDirector::StandUp() {
  if (Str::EqualsIgnoreCase(SitKind, "swing")) OnSwing = false;
  Player->StandUp();
  if (CVNDayCycle* cycle = DayCycle.Get()) cycle->TimeScale = 1;
  StateTime = 0;
  State = 1;
}

// Looks down from 3000 above the point to 6000 below it, leaving out the player so their own body
// isn't taken for ground. If nothing blocks, the point's own height is returned.
float CVNDirector::GroundZ(const Vector& Point) const {
  HitResult hit;
  const CollisionQueryParams params("", true, Player.Get());
  const bool hitSomething = GetWorld()->LineTraceSingleByChannel(
      hit, Point + Vector(0, 0, 3000), Point - Vector(0, 0, 6000), ECollisionChannel::Visibility, params);
  return static_cast<float>(hitSomething && hit.bBlockingHit ? hit.ImpactPoint.Z : Point.Z);
}

void CVNDirector::PlaceLines() {
  CVNPlayer* player = Player.Get();
  const Vector p = RootLocation(player);
  // A box around the door, 250 to each side in X and 200 in Y, with its floor 50 below the door
  // and no upper limit.
  const bool inside =
      std::fabs(p.X - HouseDoor.X) < 250 && std::fabs(p.Y - HouseDoor.Y) < 200 && p.Z > HouseDoor.Z - 50;
  auto tell = [this](const char* key) {
    const PlaceLine& line = LineFor(key);
    TellOnce(key, line.First, line.Pool);
  };
  // Compared with the last call's value before that is replaced, so the line is tried on entering
  // and not on each call spent indoors.
  if (inside && !Inside) tell("inside");
  Inside = inside;
  if (CVNSoundscape* sound = Soundscape.Get()) sound->bIndoors = inside;

  const Vector eye = player->GetEyeLocation();
  for (const WeakObjectPtr<CVNSpot>& weak : Spots) {
    const CVNSpot* spot = weak.Get();
    if (spot == nullptr || !Str::EqualsIgnoreCase(spot->Id, "sheets")) continue;
    // Unlike the prompt this measures in all three directions and needs no facing. It is tried on
    // each call while in range, as are the idle and night lines below.
    if (Vector::Dist(eye, RootLocation(spot)) < spot->Radius) tell("sheets");
  }
  if (IdleTime > 100.0f) tell("idle");
  const CVNDayCycle* cycle = DayCycle.Get();
  if (cycle != nullptr && cycle->Night > 0.85f) tell("night");
}
