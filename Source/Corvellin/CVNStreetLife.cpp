// The street's lights: traffic lights cycling green, yellow and red with their
// lenses and glow lights, and street lamps that hum and now and then flicker,
// all together.
#include "Corvellin/CVNStreetLife.h"

#include <algorithm>
#include <cmath>

#include "Core/String/StringUtil.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Render/StaticMesh.h"

namespace {

// Drives all the tagged lights from one clock. BeginPlay sorts the world's actors by tag into
// lists of weak pointers, and Tick walks those lists each frame, so an actor added later is not
// picked up and one that has gone is passed over. The traffic phase is worked out afresh from
// Clock, while the lamps carry state from frame to frame: the flicker times, the smoothed level
// and the random stream.
const LinearColor kUnlitLens(0.02f, 0.02f, 0.02f, 1);
// Lens colours go above 1 because they are emissive strengths; the glow colours below stay within
// 1, as they only tint a light that has its own intensity.
const LinearColor kGreenLens(0.4f, 7, 3.2f, 1), kYellowLens(8, 4.2f, 0.2f, 1), kRedLens(9, 0.35f, 0.15f, 1);
const LinearColor kGreenGlow(0.15f, 1, 0.55f, 1), kYellowGlow(1, 0.6f, 0.05f, 1), kRedGlow(1, 0.08f, 0.04f, 1);

// Gives every instance still there the same emissive colour.
void SetEmissive(const std::vector<WeakObjectPtr<MaterialInstanceDynamic>>& lenses, const LinearColor& emissive) {
  for (const WeakObjectPtr<MaterialInstanceDynamic>& lens : lenses) {
    if (MaterialInstanceDynamic* mid = lens.Get()) mid->SetVectorParameterValue("Emissive", emissive);
  }
}

}  // namespace

Class* CVNStreetLife::StaticClass() {
  static Class* C = ClassBuilder<CVNStreetLife, Actor>("/Script/Corvellin", "CVNStreetLife", "Engine")
                        .Prop("GreenSeconds", &CVNStreetLife::GreenSeconds, CPF_Edit)
                        .Prop("YellowSeconds", &CVNStreetLife::YellowSeconds, CPF_Edit)
                        .Prop("RedSeconds", &CVNStreetLife::RedSeconds, CPF_Edit)
                        .Prop("LensR", &CVNStreetLife::LensR, CPF_Held)
                        .Prop("LensY", &CVNStreetLife::LensY, CPF_Held)
                        .Prop("LensG", &CVNStreetLife::LensG, CPF_Held)
                        .Prop("Glows", &CVNStreetLife::Glows, CPF_Held)
                        .Prop("FlickerLights", &CVNStreetLife::FlickerLights, CPF_Held)
                        .Prop("FlickerHeads", &CVNStreetLife::FlickerHeads, CPF_Held)
                        .Build();
  return C;
}

CVNStreetLife::CVNStreetLife() { PrimaryActorTick.bCanEverTick = true; }

CVNStreetLife::~CVNStreetLife() = default;

void CVNStreetLife::BeginPlay() {
  Actor::BeginPlay();
  for (Actor* actor : GetWorld()->GetActors()) {
    if (!IsValid(actor)) continue;
    // The three tag tests are independent, so one actor may serve as traffic light, glow and
    // flickering lamp at once.
    if (actor->ActorHasTag("TrafficLight")) {
      auto* mesh = actor->GetComponentByClass<StaticMeshComponent>();
      const StaticMesh* asset = mesh != nullptr ? mesh->GetStaticMesh() : nullptr;
      if (asset != nullptr) {
        for (size_t i = 0; i < asset->StaticMaterials.size(); ++i) {
          const std::string& slot = asset->StaticMaterials[i].SlotName;
          std::vector<WeakObjectPtr<MaterialInstanceDynamic>>* lenses = Str::EqualsIgnoreCase(slot, "LensR")   ? &LensR
                                                                        : Str::EqualsIgnoreCase(slot, "LensY") ? &LensY
                                                                        : Str::EqualsIgnoreCase(slot, "LensG")
                                                                            ? &LensG
                                                                            : nullptr;
          // The index in StaticMaterials is also the material slot to replace, so only the lens
          // slots get an instance and the housing keeps its material.
          if (lenses != nullptr) lenses->push_back(mesh->CreateDynamicMaterialInstance(static_cast<int32_t>(i)));
        }
      }
    }
    if (actor->ActorHasTag("TrafficGlow")) {
      if (auto* glow = actor->GetComponentByClass<PointLightComponent>()) Glows.push_back(glow);
    }
    if (actor->ActorHasTag("Flicker")) {
      if (auto* light = actor->GetComponentByClass<LocalLightComponent>()) {
        // FlickerLights and BaseIntensities are read by the same index in Tick, so they must grow
        // together and entries must not be removed from one alone.
        FlickerLights.push_back(light);
        BaseIntensities.push_back(light->GetIntensity());
      } else if (auto* head = actor->GetComponentByClass<StaticMeshComponent>()) {
        if (MaterialInstanceDynamic* mid = head->CreateDynamicMaterialInstance(0)) {
          // One HeadColor serves all the heads, and each head read here replaces it.
          mid->GetVectorParameterValue("Emissive", HeadColor);
          FlickerHeads.push_back(mid);
        }
      }
    }
  }
}

void CVNStreetLife::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  Clock += DeltaSeconds;

  const float cycle = GreenSeconds + YellowSeconds + RedSeconds;
  // The added 3 starts the street three seconds into green. With the default 14, 3.5 and 12
  // seconds, Clock 12 gives p = 15, which is yellow, and Clock 30 gives 33 - 29.5 = 3.5, green
  // again. A cycle of zero length skips the fmod, which would yield NaN.
  const float p = std::abs(cycle) > 1e-8f ? std::fmod(Clock + 3, cycle) : 0.0f;
  const bool green = p < GreenSeconds;
  const bool yellow = !green && p < GreenSeconds + YellowSeconds;
  const bool red = !green && !yellow;
  SetEmissive(LensG, green ? kGreenLens : kUnlitLens);
  SetEmissive(LensY, yellow ? kYellowLens : kUnlitLens);
  SetEmissive(LensR, red ? kRedLens : kUnlitLens);
  const LinearColor& glowColor = green ? kGreenGlow : yellow ? kYellowGlow : kRedGlow;
  for (const WeakObjectPtr<PointLightComponent>& glow : Glows) {
    if (PointLightComponent* light = glow.Get()) light->SetLightColor(glowColor, true);
  }

  // A steady hum, and now and then a flicker that picks a new level every frame.
  float u = 0.92f + 0.08f * std::sin(37 * Clock) * std::sin(3.1f * Clock);
  // A flicker lasts 0.15 to 1.4 s and the next waits a further 1.5 to 7 s, so one never starts
  // inside another. With Clock 2, f1 = 0.4 and f2 = 0.5, it ends at 2.65 and the next is due at
  // 6.9.
  if (Clock > NextFlicker) {
    const float f1 = Stream.GetFraction();
    const float f2 = Stream.GetFraction();
    FlickerUntil = Clock + 0.15f + 1.25f * f1;
    NextFlicker = FlickerUntil + 1.5f + 5.5f * f2;
  }
  if (Clock < FlickerUntil) {
    const float f3 = Stream.GetFraction();
    const float f4 = Stream.GetFraction();
    // Somewhat under half the draws give a bright level of 0.5 to 1; the rest drop to 0.15 or
    // less.
    u = f3 >= 0.55f ? (f4 + 1) / 2 : 0.15f * f4;
  }
  if ((u - FlickerLevel) * (u - FlickerLevel) < 1e-8f) {
    FlickerLevel = u;
  } else {
    // Moves a share of the way to the target, about two thirds at 60 frames a second. The clamp
    // stops a frame longer than 0.025 s from overshooting.
    FlickerLevel += (u - FlickerLevel) * std::clamp(40 * DeltaSeconds, 0.0f, 1.0f);
  }
  for (size_t i = 0; i < FlickerLights.size(); ++i) {
    if (LocalLightComponent* light = FlickerLights[i].Get()) light->SetIntensity(BaseIntensities[i] * FlickerLevel);
  }
  // The cube makes the lamp heads dim faster than their light: at level 0.5 the light has half its
  // intensity and the head an eighth of its glow.
  SetEmissive(FlickerHeads, HeadColor * (FlickerLevel * FlickerLevel * FlickerLevel));
}
