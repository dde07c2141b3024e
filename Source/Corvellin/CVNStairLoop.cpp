// The endless stairwell: the loop box carries the player by the offset and
// counts, feet below the reset height start over, and the count sets the
// stages of the tagged photos, windows, bulbs and door, and queues lines.
#include "Corvellin/CVNStairLoop.h"

#include <cmath>

#include "Core/Math/Color.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SceneComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"

namespace {

// The windows' glow by stage: warm daylight, a low orange, then night blue.
const LinearColor kWindowGlow[] = {{14, 14, 12, 1}, {9, 3.6f, 1.2f, 1}, {0.25f, 0.35f, 0.9f, 1}};
constexpr float kLineSeconds = 5.0f;
// An item is seen while it is this close and this near the middle of the view.
constexpr double kSeenDistanceSquared = 1400.0 * 1400.0;
constexpr double kSeenDot = 0.1;

bool Inside(const Vector& min, const Vector& max, const Vector& p) {
  return min.X < p.X && p.X < max.X && min.Y < p.Y && p.Y < max.Y && min.Z < p.Z && p.Z < max.Z;
}

bool Seen(const Actor& actor, const Vector& eye, const Vector& forward) {
  const Vector d = actor.GetActorLocation() - eye;
  return d.SizeSquared() <= kSeenDistanceSquared && Vector::Dot(forward, d.GetSafeNormal()) > kSeenDot;
}

}  // namespace

Class* CVNStairLoop::StaticClass() {
  static Class* C = ClassBuilder<CVNStairLoop, Actor>("/Script/Corvellin", "CVNStairLoop", "Engine")
                        .Prop("LoopMin", &CVNStairLoop::LoopMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("LoopMax", &CVNStairLoop::LoopMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Offset", &CVNStairLoop::Offset, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("ResetBelowZ", &CVNStairLoop::ResetBelowZ, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMin", &CVNStairLoop::AreaMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMax", &CVNStairLoop::AreaMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Photos", &CVNStairLoop::Photos, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("DoorAt", &CVNStairLoop::DoorAt, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Lines", &CVNStairLoop::Lines, CPF_Edit | CPF_BlueprintReadWrite)
                        .Build();
  return C;
}

CVNStairLoop::CVNStairLoop() {
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.TickGroup = TickingGroup::PostPhysics;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNStairLoop::~CVNStairLoop() = default;

int32_t CVNStairLoop::PhotoStage(int32_t count) {
  if (count >= 7) return 4;
  if (count == 6) return 3;
  if (count >= 4) return 2;
  if (count >= 2) return 1;
  return 0;
}

int32_t CVNStairLoop::WindowStage(int32_t count) {
  if (count >= 7) return 2;
  if (count >= 4) return 1;
  return 0;
}

void CVNStairLoop::BeginPlay() {
  Actor::BeginPlay();
  // A copy: nothing here spawns, but the list is the world's.
  const std::vector<Actor*> actors = GetWorld()->GetActors();
  for (Actor* actor : actors) {
    if (IsValid(actor)) CollectItem(actor);
  }
}

void CVNStairLoop::CollectItem(Actor* actor) {
  LoopItem item;
  item.Target = actor;
  auto* spot = dynamic_cast<CVNSpot*>(actor);
  if (actor->ActorHasTag("LoopPhoto")) {
    item.Kind = LoopItem::Photo;
  } else if (actor->ActorHasTag("LoopWindow")) {
    item.Kind = LoopItem::Window;
    if (auto* mesh = actor->GetComponentByClass<StaticMeshComponent>()) {
      item.WindowMID = mesh->CreateAndSetMaterialInstanceDynamic(0);
    }
  } else if (actor->ActorHasTag("LoopBulb")) {
    item.Kind = LoopItem::Bulb;
    if (auto* light = actor->GetComponentByClass<PointLightComponent>()) item.BaseIntensity = light->GetIntensity();
  } else if (actor->ActorHasTag("LoopDoor") && spot != nullptr) {
    // The door starts shut: its spot offers nothing until it opens.
    item.Kind = LoopItem::DoorSpot;
    item.SavedPrompt = spot->Prompt;
    spot->Prompt.clear();
  } else if (actor->ActorHasTag("LoopDoor")) {
    item.Kind = LoopItem::DoorActor;
    actor->SetActorHiddenInGame(true);
    actor->SetActorEnableCollision(false);
  } else {
    return;
  }
  Items.push_back(item);
}

void CVNStairLoop::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  RunTime += DeltaSeconds;

  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  if (player == nullptr) return;
  const Vector p = player->GetActorLocation();
  if (!Inside(AreaMin, AreaMax, p)) return;

  float radius = 0, halfHeight = 0;
  player->GetSimpleCollisionCylinder(radius, halfHeight);
  const auto feet = static_cast<float>(p.Z - halfHeight);
  if (feet < ResetBelowZ) LoopCount = 0;

  if (Inside(LoopMin, LoopMax, Vector(p.X, p.Y, feet))) {
    player->K2_SetActorLocation(p + Offset, false, nullptr, true);
    player->HaveLastZ = false;
    ++LoopCount;
    QueueLinesFor(LoopCount);
  }

  // Without a camera nothing counts as seen.
  const Vector eye = player->Camera != nullptr ? player->Camera->GetComponentLocation() : p;
  const Vector forward = player->Camera != nullptr ? player->Camera->GetForwardVector() : Vector();
  const int32_t n = LoopCount;
  for (LoopItem& item : Items) {
    Actor* actor = item.Target.Get();
    if (actor == nullptr) continue;
    if (item.Kind == LoopItem::Bulb) {
      SetBulb(item, n);
      continue;
    }
    const int32_t stage = item.Kind == LoopItem::Photo    ? PhotoStage(n)
                          : item.Kind == LoopItem::Window ? WindowStage(n)
                                                          : DoorStage(n);
    if (stage == item.State) continue;
    // A change never happens in front of the player, once something has been shown.
    if (item.State >= 0 && Seen(*actor, eye, forward)) continue;
    item.State = stage;
    ApplyStage(item, stage);
  }
}

// Entries are "count|text"; every entry naming this count goes to every director.
void CVNStairLoop::QueueLinesFor(int32_t count) const {
  for (const std::string& entry : Lines) {
    std::string number, text;
    if (!Str::Split(entry, "|", &number, &text) || Str::ToInt(number) != count) continue;
    for (CVNDirector* director : GetWorld()->GetActorsOfClass<CVNDirector>()) {
      director->LineQueue.push_back({text, kLineSeconds});
    }
  }
}

// A steady bulb until the third loop, then a hum with a short dim spell every
// 4.35 s, offset by the bulb's place; from the eighth loop at 55 %.
void CVNStairLoop::SetBulb(const LoopItem& item, int32_t count) const {
  auto* light = item.Target->GetComponentByClass<PointLightComponent>();
  if (light == nullptr) return;
  float m = count >= 8 ? 0.55f : 1.0f;
  if (count >= 3) {
    const Vector at = item.Target->GetActorLocation();
    const auto f = static_cast<float>(0.013 * at.X + 0.029 * at.Y);
    m *= 0.9f + 0.1f * std::sin(7.3f * RunTime + f);
    const float g = 0.23f * RunTime + f;
    if (g - std::floor(g) < 0.05f) m *= 0.15f + 0.85f * std::abs(std::sin(61.0f * RunTime));
  }
  light->SetIntensity(m * item.BaseIntensity);
}

void CVNStairLoop::ApplyStage(LoopItem& item, int32_t stage) const {
  Actor* actor = item.Target.Get();
  const bool open = stage == 1;
  switch (item.Kind) {
    case LoopItem::Photo: {
      MaterialInterface* photo =
          stage < static_cast<int32_t>(Photos.size()) ? Photos[static_cast<size_t>(stage)] : nullptr;
      actor->SetActorHiddenInGame(photo == nullptr);
      if (photo == nullptr) break;
      if (auto* mesh = actor->GetComponentByClass<StaticMeshComponent>()) mesh->SetMaterial(0, photo);
      break;
    }
    case LoopItem::Window:
      if (MaterialInstanceDynamic* mid = item.WindowMID.Get()) {
        mid->SetVectorParameterValue("Emissive", kWindowGlow[stage]);
      }
      break;
    case LoopItem::DoorActor:
      actor->SetActorHiddenInGame(!open);
      actor->SetActorEnableCollision(open);
      break;
    case LoopItem::DoorSpot:
      if (auto* spot = dynamic_cast<CVNSpot*>(actor)) spot->Prompt = open ? item.SavedPrompt : std::string();
      break;
    default:
      break;
  }
}
