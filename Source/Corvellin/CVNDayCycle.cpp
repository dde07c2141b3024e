// The level's time of day: the hour, its rate, the sun, moon, lamps, stars and tower clouds.
#include "Corvellin/CVNDayCycle.h"

#include <algorithm>
#include <cmath>

#include "Framework/SceneComponent.h"
#include "Framework/VolumetricCloudComponent.h"
#include "Framework/World.h"
#include "Render/Material.h"
#include "Render/MaterialResource.h"

// Runs a game clock and derives the whole sky from it. BeginPlay finds the tagged lights and star
// dome before the first ApplyHour, which writes through those pointers and skips the ones that are
// empty. Each Tick then advances Hour and calls ApplyHour again, where SunDir follows from the
// hour, Night from the sun's height, and the light and star levels from Night. The tower clouds
// stand apart: Tick retries them until they are settled once.
Class* CVNDayCycle::StaticClass() {
  static Class* C = ClassBuilder<CVNDayCycle, Actor>("/Script/Corvellin", "CVNDayCycle", "Engine")
                        .Prop("Hour", &CVNDayCycle::Hour, CPF_Edit)
                        .Prop("TimeScale", &CVNDayCycle::TimeScale, CPF_Edit)
                        .Prop("TowerClouds", &CVNDayCycle::TowerClouds, CPF_Edit)
                        .Prop("TowerLayerHeightKm", &CVNDayCycle::TowerLayerHeightKm, CPF_Edit)
                        .Prop("StarMat", &CVNDayCycle::StarMat, CPF_Held)
                        .Build();
  return C;
}

CVNDayCycle::CVNDayCycle() { PrimaryActorTick.bCanEverTick = true; }

CVNDayCycle::~CVNDayCycle() = default;

void CVNDayCycle::BeginPlay() {
  Super::BeginPlay();
  FindTaggedActors();
  ApplyHour();
}

// With several suns, moons or domes the last one found stays, while lamps and porch lights are all
// kept.
void CVNDayCycle::FindTaggedActors() {
  World* world = GetWorld();
  if (world == nullptr) return;
  for (DirectionalLight* light : world->GetActorsOfClass<DirectionalLight>()) {
    if (light->ActorHasTag("Sun")) SunLight = light;
    if (light->ActorHasTag("Moon")) MoonLight = light;
  }
  for (PointLight* light : world->GetActorsOfClass<PointLight>()) {
    if (light->ActorHasTag("Lamp")) Lamps.emplace_back(light);
    if (light->ActorHasTag("Porch")) PorchLights.emplace_back(light);
  }
  for (StaticMeshActor* mesh : world->GetActorsOfClass<StaticMeshActor>()) {
    if (!mesh->ActorHasTag("Stars")) continue;
    StarDome = mesh;
    StaticMeshComponent* component = mesh->GetStaticMeshComponent();
    StarMat = component != nullptr ? component->CreateDynamicMaterialInstance(0, nullptr) : nullptr;
  }
}

// The day runs unevenly: at TimeScale 1 an hour lasts 66 seconds in the morning, 204 in the
// afternoon, 108 at dusk and 48 at night. The afternoon's 5.2 hours thus take about 18 minutes,
// the night's 8 about 6.
float CVNDayCycle::RateAt(float hour) {
  if (hour >= 4.8f && hour < 13.0f) return 1.0f / 66.0f;
  if (hour >= 13.0f && hour < 18.2f) return 1.0f / 204.0f;
  if (hour >= 18.2f && hour < 20.8f) return 1.0f / 108.0f;
  return 1.0f / 48.0f;
}

void CVNDayCycle::Tick(float DeltaSeconds) {
  Super::Tick(DeltaSeconds);
  if (bTowerCloudsPending) ApplyTowerClouds();
  Hour += DeltaSeconds * TimeScale * RateAt(Hour);
  if (Hour >= 24.0f) Hour -= 24.0f;
  ApplyHour();
}

void CVNDayCycle::ApplyHour() {
  // The factor is 15 degrees an hour in radians, counted from sunrise at 6.3. The sun is therefore
  // highest at 12.3, with Z about 0.766, and sets at 18.3.
  const double t = (static_cast<double>(Hour) - 6.3) * 0.2617994;
  SunDir = Vector(-std::cos(t), 0.643 * std::sin(t), 0.766 * std::sin(t)).GetSafeNormal();
  // Night eases from 0 at sun height 0.04 to 1 at -0.2; halfway, at -0.08, it is 0.5.
  const float x = std::clamp(static_cast<float>((0.04 - SunDir.Z) / 0.24), 0.0f, 1.0f);
  Night = x * x * (3.0f - 2.0f * x);

  if (DirectionalLight* sun = SunLight.Get()) {
    // SunDir points towards the sun, so the light shines along its opposite.
    sun->SetActorRotation((-SunDir).Rotation());
    if (LightComponent* light = sun->GetLightComponent()) light->SetIntensity((1.0f - Night) * 10.0f);
  }
  if (DirectionalLight* moon = MoonLight.Get()) {
    // Opposite the sun in plan, but the absolute value and the offset keep the moon above the
    // horizon at every hour.
    const Vector moonDir = Vector(-SunDir.X, -SunDir.Y, 0.8 * std::fabs(SunDir.Z) + 0.25).GetSafeNormal();
    moon->SetActorRotation((-moonDir).Rotation());
    if (LightComponent* light = moon->GetLightComponent()) light->SetIntensity(1.1f * Night);
  }
  // Doubling Night brings the lamps to full by half night: Night 0.25 gives a factor of 0.5 and a
  // lamp intensity of 7.5.
  const float s = std::clamp(2.0f * Night, 0.0f, 1.0f);
  const float lampFactor = s * s * (3.0f - 2.0f * s);
  for (const WeakObjectPtr<PointLight>& lamp : Lamps) {
    if (PointLight* p = lamp.Get(); p != nullptr && p->GetLightComponent() != nullptr) {
      p->GetLightComponent()->SetIntensity(bLampOn ? 6.0f + 3.0f * lampFactor : 0.0f);
    }
  }
  for (const WeakObjectPtr<PointLight>& porch : PorchLights) {
    if (PointLight* p = porch.Get(); p != nullptr && p->GetLightComponent() != nullptr) {
      p->GetLightComponent()->SetIntensity(0.7f * lampFactor);
    }
  }
  // The power holds the stars back until late dusk: Night 0.5 gives only about 0.09.
  const float starlight = std::pow(Night, 3.5f);
  if (MaterialInstanceDynamic* stars = StarMat.Get()) stars->SetScalarParameterValue("Night", starlight);
  if (StaticMeshActor* dome = StarDome.Get()) {
    // One full turn in 24 hours, so the wrap at midnight does not make the dome jump.
    dome->SetActorRotation(Rotator(0.0, 15.0 * Hour, 23.0));
    // By day its stars add nothing, and its thousands of them are not worth drawing.
    dome->SetActorHiddenInGame(starlight <= 0.0f);
  }
}

// Returning while the shader is not ready leaves bTowerCloudsPending set, so the next Tick tries
// again; the other ways out clear it.
void CVNDayCycle::ApplyTowerClouds() {
  if (TowerClouds == nullptr) {
    bTowerCloudsPending = false;
    return;
  }
  // Wait until the renderer has the material's shader ready.
  if (!IsMaterialResourceReady(TowerClouds)) return;
  World* world = GetWorld();
  if (world != nullptr) {
    for (Actor* actor : world->GetActors()) {
      if (!IsValid(actor)) continue;
      for (VolumetricCloudComponent* cloud : actor->GetComponentsByClass<VolumetricCloudComponent>()) {
        cloud->SetLayerHeight(TowerLayerHeightKm);
        cloud->SetMaterial(TowerClouds);
      }
    }
  }
  bTowerCloudsPending = false;
}
