// The crowd and the motel rooms: places that change only while unseen.
#pragma once

#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"

class TextRenderComponent;

// One figure of the crowd: its bearing (world yaw, degrees) and distance from the player.
struct FigureSlot {
  WeakObjectPtr<Actor> Figure;
  float Bearing = 0;
  float Distance = 0;
};

// Figures standing far out around the player, each at its own bearing and distance; one the
// player looks at stays put, the others are put back at their place around the player.
class CVNCrowd : public Actor {
  CVN_CLASS(CVNCrowd, Actor)
 public:
  CVNCrowd();
  ~CVNCrowd() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;
  void PlaceFigure(const FigureSlot& Slot, const Vector& P);

  float MinDist = 7000.0f;
  float MaxDist = 14000.0f;
  std::vector<FigureSlot> Figures;
  bool bPlaced = false;
};

// The motel: room signs renumber when the player walks out of the room, ticket displays
// count up when looked away from, and some doors swing by themselves.
class CVNHorrorRooms : public Actor {
  CVN_CLASS(CVNHorrorRooms, Actor)
 public:
  CVNHorrorRooms();
  ~CVNHorrorRooms() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  Vector MotelInMin;
  Vector MotelInMax;
  std::vector<WeakObjectPtr<TextRenderComponent>> MotelTexts;
  std::vector<WeakObjectPtr<TextRenderComponent>> TicketTexts;
  std::vector<WeakObjectPtr<Actor>> SwingDoors;
  std::vector<float> DoorBaseYaw;
  bool bWasInside = false;
  std::vector<bool> bWasLooking;
  int32_t Room = 214;
  int32_t Ticket = 37;
  float RunTime = 0;

 private:
  void DrawRoom();
  void ShowRoom();
};
