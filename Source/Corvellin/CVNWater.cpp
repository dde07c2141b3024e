// Wadeable water: which surface the player stands in, slower steps in deep
// water, a splash on entering and wading sounds, and ripples drawn either by
// a wave simulation in three rotating render targets or by a pool of ring
// sprites that grow and fade.
#include "Corvellin/CVNWater.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Core/Math/MathUtil.h"
#include "Core/Object/AssetRegistry.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameUserSettings.h"
#include "Framework/GameplayStatics.h"
#include "Framework/GameplayStaticsAudio.h"
#include "Framework/SceneComponent.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/World.h"
#include "Render/KismetRenderingLibrary.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"

namespace {

// Tracks the player against flat water boxes and turns movement into impulses. BeginPlay gathers
// the boxes and settles on one ripple method, which Tick and AddImpulse then follow through
// Simulate. In the simulation an impulse waits in member fields until the next fixed step draws
// it; with sprites it takes a ring from the pool at once. Tick finds the water first, then adds
// impulses and sounds, and advances the ripples last, so a new impulse can show in the same frame.
constexpr float kStep = 1.0f / 60.0f;
// The level of still water: fields are created and cleared to 0.5, which leaves room for values on
// both sides of rest.
const LinearColor kFieldRest(0.5f, 0.5f, 0.5f, 1);

// Callers test the result for null and do without the asset.
template <class T>
T* LoadAsset(const std::string& path) {
  return AssetRegistry::Get().Load<T>(path);
}

}  // namespace

Class* CVNWater::StaticClass() {
  static Class* C = ClassBuilder<CVNWater, Actor>("/Script/Corvellin", "CVNWater", "Engine")
                        .Prop("WaterMIDs", &CVNWater::WaterMIDs, CPF_Held)
                        .Prop("Fields", &CVNWater::Fields, CPF_Held)
                        .Prop("SimMID", &CVNWater::SimMID, CPF_Held)
                        .Prop("WadeSounds", &CVNWater::WadeSounds, CPF_Held)
                        .Prop("SplashSound", &CVNWater::SplashSound, CPF_Held)
                        .Prop("RingMeshes", &CVNWater::RingMeshes, CPF_Held)
                        .Prop("RingMIDs", &CVNWater::RingMIDs, CPF_Held)
                        .Build();
  return C;
}

CVNWater::CVNWater() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNWater::~CVNWater() = default;

void CVNWater::InitRingSlots(RingState* First, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) First[i] = RingState{};
}

void CVNWater::BeginPlay() {
  Actor::BeginPlay();
  // The surfaces: the top of each water mesh's bounds.
  for (StaticMeshActor* water : GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
    if (!IsValid(water) || !water->ActorHasTag("Water")) continue;
    StaticMeshComponent* mesh = water->GetStaticMeshComponent();
    if (mesh == nullptr) continue;
    const Box bounds = mesh->GetBounds();
    const Vector origin = bounds.GetCenter(), extent = bounds.GetExtent();
    WaterBox box;
    // Only the bounding rectangle is kept, so a pool of irregular outline counts as water right
    // into the rectangle's corners.
    box.Box =
        Box2D(Vector2D(origin.X - extent.X, origin.Y - extent.Y), Vector2D(origin.X + extent.X, origin.Y + extent.Y));
    box.SurfaceZ = static_cast<float>(origin.Z + extent.Z);
    Boxes.push_back(box);
    if (MaterialInstanceDynamic* mid = mesh->CreateDynamicMaterialInstance(0)) WaterMIDs.push_back(mid);
  }

  // The simulation where effects allow it (or the console variable asks), else ring sprites.
  const int32_t v = CVarWaterSim.GetValueOnGameThread();
  // A negative value leaves the choice to the effects quality, with 3 assumed when there are no
  // settings. Otherwise 1 forces the simulation and any other value the sprites.
  if (v < 0) {
    const GameUserSettings* settings = GameUserSettings::GetGameUserSettings();
    Simulate = (settings != nullptr ? settings->GetVisualEffectQuality() : 3) >= 2;
  } else {
    Simulate = v == 1;
  }
  if (Simulate) {
    auto* sim = LoadAsset<MaterialInterface>("/Game/Dream/Materials/M_RippleSim.M_RippleSim");
    if (sim == nullptr) {
      // Clearing the flag here lets the sprite branch below run as the fallback, which is why that
      // branch tests Simulate again instead of being an else.
      Simulate = false;
    } else {
      SimMID = MaterialInstanceDynamic::Create(sim, this);
      if (auto* mask = LoadAsset<Texture2D>("/Game/Dream/Materials/T_WaterMask.T_WaterMask"); mask != nullptr && SimMID)
        SimMID->SetTextureParameterValue("Mask", mask);
      for (int k = 0; k < 3; ++k) {
        TextureRenderTarget2D* field = KismetRenderingLibrary::CreateRenderTarget2D(
            this, kFieldTexels, kFieldTexels, RTF_RGBA16f, kFieldRest, false, false);
        // A failed target is left out, so Fields can end up with fewer than three; StepSimulation
        // checks for that.
        if (field == nullptr) continue;
        field->AddressX = TextureAddress::Clamp;
        field->AddressY = TextureAddress::Clamp;
        KismetRenderingLibrary::ClearRenderTarget2D(this, field, kFieldRest);
        Fields.push_back(field);
      }
    }
  }
  if (!Simulate) {
    auto* ring = LoadAsset<MaterialInterface>("/Game/Dream/Materials/M_RippleRing.M_RippleRing");
    auto* plane = LoadAsset<StaticMesh>("/Engine/BasicShapes/Plane.Plane");
    if (ring != nullptr && plane != nullptr) {
      for (int32_t i = 0; i < kRingCount; ++i) {
        auto* mesh = NewObject<StaticMeshComponent>(this);
        AddOwnedComponent(mesh);
        mesh->SetupAttachment(GetRootComponent());
        mesh->RegisterComponent();
        mesh->SetStaticMesh(plane);
        mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        mesh->SetCastShadow(false);
        mesh->SetTranslucentSortPriority(2);
        // Hidden until AddImpulse hands the ring out.
        mesh->SetVisibility(false, true);
        mesh->SetMaterial(0, ring);
        // Each ring needs its own instance because Tick sets a separate Age on each. Meshes,
        // instances and Rings entries share one index.
        MaterialInstanceDynamic* mid = mesh->CreateDynamicMaterialInstance(0);
        RingMeshes.push_back(mesh);
        RingMIDs.push_back(mid);
        Rings.emplace_back();
      }
      InitRingSlots(Rings.data(), static_cast<int32_t>(Rings.size()));
    }
  }
  for (const WeakObjectPtr<MaterialInstanceDynamic>& mid : WaterMIDs)
    mid->SetVectorParameterValue("Ripple", LinearColor(0, 0, 1280, 0));
  for (int j = 0; j < 4; ++j) {
    char path[96];
    std::snprintf(path, sizeof(path), "/Game/Dream/Sound/wade_%d.wade_%d", j, j);
    if (auto* sound = LoadAsset<SoundBase>(path)) WadeSounds.push_back(sound);
  }
  SplashSound = LoadAsset<SoundBase>("/Game/Dream/Sound/splash_in.splash_in");
}

void CVNWater::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  if (player == nullptr || Boxes.empty()) return;
  const Vector P = player->GetActorLocation();

  const WaterBox* in = nullptr;
  for (const WaterBox& b : Boxes) {
    // The height window runs from 2 above the surface for the point 92 below the player's location
    // to 70 below it for the location itself. With a surface at 100, the player is in the water
    // while P.Z lies between 30 and 194. Where boxes overlap, the first in the list wins.
    if (b.Box.Min.X < P.X && P.X < b.Box.Max.X && b.Box.Min.Y < P.Y && P.Y < b.Box.Max.Y && P.Z - 92 < b.SurfaceZ + 2 &&
        P.Z + 70 > b.SurfaceZ) {
      in = &b;
      break;
    }
  }
  const float depth = in != nullptr ? static_cast<float>(in->SurfaceZ - (P.Z - 92)) : 0.0f;
  // Written every frame, so leaving the water restores full speed. With the surface at 100, the
  // slowdown begins once P.Z falls below 147.
  player->SpeedScale = in != nullptr && depth > 45 ? 0.7f : 1.0f;
  player->InWater = in != nullptr;

  if (in != nullptr) {
    const Vector W(P.X, P.Y, in->SurfaceZ);
    const auto moved = static_cast<float>(Vector2D(P.X - LastPos.X, P.Y - LastPos.Y).Size());
    // Only the frame of entry splashes; WasInWater is updated further down, after this test.
    if (!WasInWater) {
      AddImpulse(W, 1.4f, 30);
      if (SplashSound != nullptr) {
        GameplayStatics::PlaySoundAtLocation(GetWorld(), SplashSound, W, Rotator(), std::clamp(depth / 60, 0.35f, 0.9f),
                                             1.0f);
      }
    }
    WalkDist += moved;
    StillTime += DeltaSeconds;
    // Every 38 units waded make a ripple and a sound and restart the idle timer. Whoever covers
    // less than that in 2.2 s gets a faint ripple instead.
    if (WalkDist > 38) {
      AddImpulse(W, 0.9f, 22);
      WalkDist = 0;
      StillTime = 0;
      const auto n = static_cast<int32_t>(WadeSounds.size());
      if (n >= 1) {
        // The min keeps the index in range should the draw come out as 1.
        int32_t k = std::min(static_cast<int32_t>(Math::FRand() * static_cast<float>(n)), n - 1);
        // Steps on to the next sound instead of repeating the last one; with a single sound the
        // modulo brings it back to 0.
        if (k == LastWade) k = (k + 1) % n;
        LastWade = k;
        const float pitch = 0.92f + 0.16f * Math::FRand();
        GameplayStatics::PlaySoundAtLocation(GetWorld(), WadeSounds[static_cast<size_t>(k)], W, Rotator(),
                                             std::clamp(depth / 120 + 0.25f, 0.3f, 0.8f), pitch);
      }
    } else if (StillTime > 2.2f) {
      AddImpulse(W, 0.35f, 14);
      StillTime = 0;
    }
  }
  LastPos = P;
  WasInWater = in != nullptr;

  if (Simulate) {
    const double dx = SimCentre.X - P.X, dy = SimCentre.Y - P.Y;
    // The field follows the player in jumps, only after more than 250 units, and its centre snaps
    // to multiples of 5: P.X = 1233 gives 1235. The move is added to PendingShift, not assigned,
    // because a frame may pass without a step to use it up.
    if (dx * dx + dy * dy > 62500) {
      const Vector2D c(5 * std::floor(P.X * 0.2 + 0.5), 5 * std::floor(P.Y * 0.2 + 0.5));
      PendingShift = PendingShift + (c - SimCentre);
      SimCentre = c;
    }
    // The cap drops the excess of a long frame, so a hitch cannot set off a long run of catch-up
    // steps.
    StepAccumulator = std::min(StepAccumulator + DeltaSeconds, 0.05f);
    while (StepAccumulator >= kStep) {
      StepSimulation();
      StepAccumulator -= kStep;
    }
    for (const WeakObjectPtr<MaterialInstanceDynamic>& water : WaterMIDs) {
      MaterialInstanceDynamic* mid = water.Get();
      if (mid == nullptr) continue;
      if (!Fields.empty()) mid->SetTextureParameterValue("RippleTex", Fields[static_cast<size_t>(FieldIndex)]);
      // The last component is 1 here and 0 in BeginPlay, so it stays 0 as long as sprites are
      // used.
      mid->SetVectorParameterValue(
          "Ripple", LinearColor(static_cast<float>(SimCentre.X), static_cast<float>(SimCentre.Y), 1280, 1));
    }
    return;
  }
  for (size_t i = 0; i < Rings.size(); ++i) {
    RingState& ring = Rings[i];
    // An age above 1 marks a ring as idle; AddImpulse revives it by setting the age to 0.
    if (ring.Age > 1) continue;
    ring.Age += DeltaSeconds / 1.7f;
    if (ring.Age > 1) {
      RingMeshes[i]->SetVisibility(false, true);
      continue;
    }
    // Growth is fast at first and then eases out over the 1.7 s life. At age 0.5 grown is 0.75, so
    // a ring of size 30 has scale 30 * 0.0625 = 1.875, on its way to 2.4.
    const float grown = 1 - (1 - ring.Age) * (1 - ring.Age);
    const double s = ring.Size * (0.01 + 0.07 * grown);
    RingMeshes[i]->SetWorldScale3D(Vector(s, s, s));
    if (RingMIDs[i] != nullptr) RingMIDs[i]->SetScalarParameterValue("Age", ring.Age);
  }
}

void CVNWater::AddImpulse(const Vector& At, float Strength, float Size) {
  if (Simulate) {
    ImpulseAt = Vector2D(At.X, At.Y);
    // Strengths add up until the next step, while place and size are those of the latest impulse.
    ImpulseStrength += Strength;
    ImpulseSize = Size;
    return;
  }
  if (RingMeshes.empty()) return;
  const int32_t i = NextRing;
  // The pool is used in turn, so when all rings are busy the oldest is restarted.
  NextRing = (i + 1) % static_cast<int32_t>(RingMeshes.size());
  Rings[static_cast<size_t>(i)] = RingState{0, Size};
  StaticMeshComponent* mesh = RingMeshes[static_cast<size_t>(i)];
  // Lifted slightly so that the ring does not lie in the same plane as the water surface.
  mesh->SetWorldLocation(At + Vector(0, 0, 0.6));
  mesh->SetWorldScale3D(Vector(Size * 0.01, Size * 0.01, Size * 0.01));
  mesh->SetVisibility(true, true);
}

void CVNWater::StepSimulation() {
  // The modulo indices below need all three targets. Returning here leaves the pending shift and
  // impulse untouched.
  if (SimMID == nullptr || Fields.size() < 3) return;
  const int32_t i = FieldIndex;
  const int32_t next = (i + 1) % 3;
  SimMID->SetTextureParameterValue("Prev", Fields[static_cast<size_t>(i)]);
  // With i = 0 the step reads fields 0 and 2 and writes 1; the next reads 1 and 0 and writes 2.
  // The target being drawn is therefore never one being read.
  SimMID->SetTextureParameterValue("Prev2", Fields[static_cast<size_t>((i + 2) % 3)]);
  SimMID->SetVectorParameterValue(
      "Field", LinearColor(static_cast<float>(SimCentre.X), static_cast<float>(SimCentre.Y), 1280, 0));
  SimMID->SetVectorParameterValue("Shift", LinearColor(static_cast<float>(PendingShift.X / kFieldSide),
                                                       static_cast<float>(PendingShift.Y / kFieldSide), 0, 0));
  // Turns the world position into field coordinates, where the centre is 0.5: an impulse a quarter
  // of the side away along X lands at 0.75.
  SimMID->SetVectorParameterValue(
      "Impulse", LinearColor(static_cast<float>((ImpulseAt.X - SimCentre.X) / kFieldSide + 0.5),
                             static_cast<float>((ImpulseAt.Y - SimCentre.Y) / kFieldSide + 0.5),
                             static_cast<float>(ImpulseStrength), static_cast<float>(ImpulseSize / kFieldSide)));
  KismetRenderingLibrary::DrawMaterialToRenderTarget(this, Fields[static_cast<size_t>(next)], SimMID);
  FieldIndex = next;
  // Shift and impulse are spent by one step; left in place, a second step in the same frame would
  // apply them again.
  PendingShift = Vector2D(0, 0);
  ImpulseStrength = 0;
}
