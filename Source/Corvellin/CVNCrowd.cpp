// The crowd: figures placed once at a bearing and distance from the player,
// and put back there every frame in which the player does not see them.
#include "Corvellin/CVNCrowd.h"

#include <cmath>
#include <cstdlib>

#include "Core/Math/MathUtil.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CameraComponent.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/GameplayStatics.h"
#include "Framework/HitResult.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

// Keeps figures standing around the player and moves them only while they are out of view.
// BeginPlay gathers the actors tagged CrowdFigure, and the first Tick that finds a CVNPlayer pawn
// draws a bearing and distance into each slot. Later ticks reuse those values: they test each
// figure against the camera direction and hand the unseen ones to PlaceFigure, which turns the
// slot into a point on the ground around the player's present position.
Class* CVNCrowd::StaticClass() {
  static Class* C = ClassBuilder<CVNCrowd, Actor>("/Script/Corvellin", "CVNCrowd", "Engine")
                        .Prop("MinDist", &CVNCrowd::MinDist, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MaxDist", &CVNCrowd::MaxDist, CPF_Edit | CPF_BlueprintReadWrite)
                        .Build();
  return C;
}

CVNCrowd::CVNCrowd() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNCrowd::~CVNCrowd() = default;

void CVNCrowd::BeginPlay() {
  Actor::BeginPlay();
  for (Actor* actor : GetWorld()->GetActors()) {
    if (IsValid(actor) && actor->ActorHasTag("CrowdFigure")) Figures.push_back({actor, 0, 0});
  }
}

void CVNCrowd::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  if (player == nullptr) return;
  const Vector P = player->GetActorLocation();
  if (!bPlaced) {
    const float yaw = static_cast<float>(player->GetControlRotation().Yaw);
    for (size_t i = 0; i < Figures.size(); ++i) {
      FigureSlot& slot = Figures[i];
      // Spreads the figures up to 75 degrees either side of the view, with every fifth, from index
      // 0, turned round behind. With yaw 90 and a draw of 30, index 1 gets 45 and index 0 gets
      // 225.
      slot.Bearing = yaw - 75 + Math::FRandRange(0, 150) + (i % 5 == 0 ? 180.0f : 0.0f);
      slot.Distance = MinDist + Math::FRandRange(0, 1) * (MaxDist - MinDist);
      PlaceFigure(slot, P);
    }
    bPlaced = true;
    return;
  }
  if (player->Camera == nullptr) return;
  const Vector E = player->Camera->GetComponentLocation();
  const Vector F = player->Camera->GetForwardVector();
  for (const FigureSlot& slot : Figures) {
    Actor* figure = slot.Figure.Get();
    if (figure == nullptr) continue;
    // Aims 180 units above the figure's origin; a cosine over 0.45 means within about 63 degrees
    // of the view direction. Only the angle counts, so a figure behind a wall still holds its
    // place.
    const bool seen = Vector::Dot((figure->GetActorLocation() + Vector(0, 0, 180) - E).GetSafeNormal(), F) > 0.45;
    if (!seen) PlaceFigure(slot, P);
  }
}

void CVNCrowd::PlaceFigure(const FigureSlot& Slot, const Vector& P) {
  Actor* figure = Slot.Figure.Get();
  if (figure == nullptr) return;
  const float b = Slot.Bearing * 0.017453292f;
  const double x = P.X + static_cast<double>(std::cos(b)) * Slot.Distance;
  const double y = P.Y + static_cast<double>(std::sin(b)) * Slot.Distance;
  // The figure and the player are left out so that the trace cannot land on either.
  CollisionQueryParams params("CVNCrowd", false, figure);
  params.AddIgnoredActor(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  HitResult hit;
  // Stays 0 when the trace finds no ground.
  double z = 0;
  if (GetWorld()->LineTraceSingleByChannel(hit, Vector(x, y, 60000), Vector(x, y, -60000),
                                           ECollisionChannel::Visibility, params)) {
    z = hit.ImpactPoint.Z - 3;
  }
  const Vector at(x, y, z);
  figure->K2_SetActorLocation(at, false, nullptr, false);
  figure->SetActorRotation(Rotator(0, (P - at).Rotation().Yaw + 90, 0));
}
