// The motel rooms: room signs that show another number each time the player
// walks out of the room, ticket displays that count up once looked away from,
// and doors that swing gently all the time.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Core/Math/MathUtil.h"
#include "Corvellin/CVNCrowd.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CameraComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/SceneComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"

namespace {

// BeginPlay gathers the world's actors by tag into lists, draws the first room number and writes
// the first texts; Tick then works from those lists. The doors are turned before the player is
// looked up, so they keep swinging without one, while the signs and tickets need the player's
// position and camera. Signs and tickets both change on the tick a condition turns from true to
// false, remembered in bWasInside and bWasLooking. bWasLooking runs parallel to TicketTexts and
// DoorBaseYaw to SwingDoors, so each pair must grow together.
std::string TicketText(int32_t ticket) {
  char text[16];
  // Pads to three digits: 7 becomes "007", while 1234 keeps all four. Sixteen bytes hold any
  // int32_t with its sign.
  std::snprintf(text, sizeof(text), "%03d", ticket);
  return text;
}

}  // namespace

Class* CVNHorrorRooms::StaticClass() {
  static Class* C = ClassBuilder<CVNHorrorRooms, Actor>("/Script/Corvellin", "CVNHorrorRooms", "Engine")
                        .Prop("MotelInMin", &CVNHorrorRooms::MotelInMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MotelInMax", &CVNHorrorRooms::MotelInMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Build();
  return C;
}

CVNHorrorRooms::CVNHorrorRooms() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNHorrorRooms::~CVNHorrorRooms() = default;

void CVNHorrorRooms::DrawRoom() {
  // The cast drops the fraction: 0.9 gives room 201, 46.2 gives 247. The last branch also takes in
  // a draw of exactly 48, so the result stays within 201 to 248.
  const auto k = static_cast<int32_t>(Math::FRandRange(0, 48));
  Room = k < 47 ? 201 + k : 248;
}

void CVNHorrorRooms::ShowRoom() {
  const std::string text = std::to_string(Room);
  for (const auto& sign : MotelTexts) {
    if (TextRenderComponent* t = sign.Get()) t->K2_SetText(text);
  }
}

void CVNHorrorRooms::BeginPlay() {
  Actor::BeginPlay();
  for (Actor* actor : GetWorld()->GetActors()) {
    if (!IsValid(actor)) continue;
    if (actor->ActorHasTag("MotelNumber")) {
      if (auto* text = actor->GetComponentByClass<TextRenderComponent>()) MotelTexts.emplace_back(text);
    }
    if (actor->ActorHasTag("TicketNumber")) {
      if (auto* text = actor->GetComponentByClass<TextRenderComponent>()) {
        TicketTexts.emplace_back(text);
        bWasLooking.push_back(false);
      }
    }
    if (actor->ActorHasTag("SwingDoor")) {
      SwingDoors.emplace_back(actor);
      const SceneComponent* root = actor->GetRootComponent();
      // Tick adds the swing to this yaw, so a door moves around the way it was placed.
      DoorBaseYaw.push_back(root != nullptr ? static_cast<float>(root->GetComponentRotation().Yaw) : 0.0f);
    }
  }
  DrawRoom();
  ShowRoom();
  for (const auto& ticket : TicketTexts) {
    if (TextRenderComponent* t = ticket.Get()) t->K2_SetText(TicketText(Ticket));
  }
}

void CVNHorrorRooms::Tick(float DeltaSeconds) {
  Actor::Tick(DeltaSeconds);
  RunTime += DeltaSeconds;
  const float T = RunTime;
  for (size_t i = 0; i < SwingDoors.size(); ++i) {
    if (Actor* door = SwingDoors[i].Get()) {
      // Worked out from the total run time, so no error builds up. The offset stays between -2 and
      // 38 degrees (18 plus or minus 16 and 4) and is 18 at time 0.
      const float yaw = DoorBaseYaw[i] + 18 + 16 * std::sin(0.55f * T) + 4 * std::sin(1.7f * T);
      door->SetActorRotation(Rotator(0, yaw, 0));
    }
  }
  auto* player = dynamic_cast<CVNPlayer*>(GameplayStatics::GetPlayerPawn(GetWorld(), 0));
  if (player == nullptr || player->Camera == nullptr) return;
  const Vector P = player->GetActorLocation();
  const Vector E = player->Camera->GetComponentLocation();
  const Vector F = player->Camera->GetForwardVector();

  const bool inside = MotelInMin.X < P.X && P.X < MotelInMax.X && MotelInMin.Y < P.Y && P.Y < MotelInMax.Y &&
                      MotelInMin.Z < P.Z && P.Z < MotelInMax.Z;
  if (bWasInside && !inside) {
    const int32_t before = Room;
    // Drawing again until the number differs makes every exit change the signs.
    do DrawRoom();
    while (Room == before);
    ShowRoom();
  }
  bWasInside = inside;

  for (size_t i = 0; i < TicketTexts.size(); ++i) {
    TextRenderComponent* t = TicketTexts[i].Get();
    if (t == nullptr) continue;
    const Vector K = t->GetComponentLocation();
    // Looking means nearer than 2500 units and within 60 degrees of the view direction, whose
    // cosine is 0.5.
    const bool looking = (K - E).Size() < 2500 && Vector::Dot((K - E).GetSafeNormal(), F) > 0.5;
    if (bWasLooking[i] && !looking) {
      // Adds 1 to 3: a draw of 2.7 is cut to 2 and adds 3, and the min catches a draw of exactly
      // 3. All displays share Ticket, so each one left moves past the highest number given so far.
      Ticket += 1 + std::min(static_cast<int32_t>(Math::FRandRange(0, 3)), 2);
      t->K2_SetText(TicketText(Ticket));
    }
    bWasLooking[i] = looking;
  }
}
