// The rain around the camera: its layers follow the camera, and under a roof
// the level's drops fade out and its rain sounds go quiet and muffled.
#include "Corvellin/CVNRain.h"

#include <algorithm>
#include <array>

#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStatics.h"
#include "Framework/HitResult.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

// Centres itself on the camera each tick, probes for a roof with rays and eases the answer into
// Cover. Cover then scales the drops' opacity and the sounds' volume from the base values that
// BeginPlay stored, and sets the filter frequency directly, so nothing adds up over the frames.
// Drops, DropsMID and BaseOpacities share one index, as do RainSounds and BaseVolumes, so entries
// must be added to all lists of a group together.
Class* CVNRain::StaticClass() {
  static Class* C = ClassBuilder<CVNRain, Actor>("/Script/Corvellin", "CVNRain", "Engine")
                        .Prop("Near", &CVNRain::Near, CPF_Visible)
                        .Prop("Mid", &CVNRain::Mid, CPF_Visible)
                        .Prop("Far", &CVNRain::Far, CPF_Visible)
                        .Prop("Drops", &CVNRain::Drops, CPF_Held)
                        .Prop("DropsMID", &CVNRain::DropsMID, CPF_Held)
                        .Prop("RainSounds", &CVNRain::RainSounds, CPF_Held)
                        .Build();
  return C;
}

CVNRain::CVNRain() {
  PrimaryActorTick.bCanEverTick = true;
  // Ticks late so that the camera has its place for this frame; otherwise the layers would lag
  // behind it.
  PrimaryActorTick.TickGroup = TickingGroup::PostUpdateWork;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
  for (auto [layer, name] : {std::pair{&Near, "Near"}, std::pair{&Mid, "Mid"}, std::pair{&Far, "Far"}}) {
    *layer = CreateDefaultSubobject<StaticMeshComponent>(name);
    (*layer)->SetupAttachment(GetRootComponent());
    (*layer)->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    (*layer)->SetCastShadow(false);
    (*layer)->bVisibleInReflectionCaptures = false;
    (*layer)->bVisibleInRayTracing = false;
  }
}

CVNRain::~CVNRain() = default;

void CVNRain::BeginPlay() {
  Actor::BeginPlay();
  for (Actor* actor : GetWorld()->GetActors()) {
    if (!IsValid(actor)) continue;
    if (actor->ActorHasTag("RainDrops")) {
      if (auto* drops = actor->GetComponentByClass<StaticMeshComponent>()) {
        drops->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        drops->SetCollisionProfileName("NoCollision");
        MaterialInstanceDynamic* mid = drops->CreateDynamicMaterialInstance(0, nullptr);
        // Used as the base when there is no material instance. The null instance is still stored
        // below, which keeps the three lists aligned.
        float base = 0.3f;
        if (mid != nullptr) mid->GetScalarParameterValue("Opacity", base);
        Drops.push_back(drops);
        DropsMID.push_back(mid);
        BaseOpacities.push_back(base);
      }
    }
    if (actor->ActorHasTag("RainSound")) {
      if (auto* sound = actor->GetComponentByClass<AudioComponent>()) {
        RainSounds.push_back(sound);
        BaseVolumes.push_back(sound->VolumeMultiplier);
      }
    }
  }
}

void CVNRain::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  PlayerCameraManager* camera = GameplayStatics::GetPlayerCameraManager(GetWorld(), 0);
  if (camera == nullptr) return;
  const Vector c = camera->GetCameraLocation();
  K2_SetActorLocation(c, false, nullptr, false);

  // A roof is whatever stops at least four of five short rays straight up around the camera.
  CollisionQueryParams params("CVNRainRoof", false, GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  const std::array<Vector, 5> offsets = {Vector(0, 0, 0), Vector(70, 0, 0), Vector(-70, 0, 0), Vector(0, 70, 0),
                                         Vector(0, -70, 0)};
  int hits = 0;
  for (const Vector& o : offsets) {
    HitResult hit;
    if (GetWorld()->LineTraceSingleByChannel(hit, c + o, c + o + Vector(0, 0, 3000), ECollisionChannel::Visibility,
                                             params)) {
      ++hits;
    }
  }
  // Asking for four lets one ray slip through a gap without bringing the rain indoors.
  const float target = hits >= 4 ? 1.0f : 0.0f;
  // Snaps once within 0.0001, because the easing alone would only creep closer.
  if ((target - Cover) * (target - Cover) < 1e-8f) {
    Cover = target;
  } else {
    // Covers 5 percent of the remaining way per frame at 60 frames a second: from 0 to 0.05, then
    // 0.0975. The clamp stops a frame longer than a third of a second from overshooting.
    Cover += (target - Cover) * std::clamp(3.0f * DeltaSeconds, 0.0f, 1.0f);
  }

  for (size_t i = 0; i < Drops.size(); ++i) {
    if (MaterialInstanceDynamic* mid = DropsMID[i].Get())
      mid->SetScalarParameterValue("Opacity", (1 - Cover) * BaseOpacities[i]);
    // At 0.98 only 2 percent of the opacity is left, so the drops can be hidden without a visible
    // jump.
    if (StaticMeshComponent* drops = Drops[i].Get()) drops->SetVisibility(Cover < 0.98f, true);
  }
  for (size_t i = 0; i < RainSounds.size(); ++i) {
    AudioComponent* sound = RainSounds[i].Get();
    if (sound == nullptr) continue;
    // Full cover leaves 35 percent of the base volume.
    sound->SetVolumeMultiplier((1 - 0.65f * Cover) * BaseVolumes[i]);
    sound->SetLowPassFilterEnabled(true);
    // Falls from 18000 Hz in the open to 900 Hz under a roof, with 9450 Hz halfway.
    sound->SetLowPassFilterFrequency(18000 - 17100 * Cover);
  }
}
