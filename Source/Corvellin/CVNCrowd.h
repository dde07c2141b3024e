// The uncanny crowd and the motel rooms: places that change while unseen.
#pragma once

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"

// People standing in a field who move closer while nobody looks.
class CVNCrowd : public Actor {
  CVN_CLASS(CVNCrowd, Actor)
 public:
  CVNCrowd();
  ~CVNCrowd() override;

  float MinDist = 7000.0f;
  float MaxDist = 14000.0f;
};

// Motel rooms that renumber themselves behind the player's back.
class CVNHorrorRooms : public Actor {
  CVN_CLASS(CVNHorrorRooms, Actor)
 public:
  CVNHorrorRooms();
  ~CVNHorrorRooms() override;

  Vector MotelInMin;
  Vector MotelInMax;
};
