// A stairwell that repeats: climbing down past its loop carries the player back up unseen.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Render/MaterialInterface.h"

class CVNStairLoop : public Actor {
  CVN_CLASS(CVNStairLoop, Actor)
 public:
  CVNStairLoop();
  ~CVNStairLoop() override;

  Vector LoopMin;
  Vector LoopMax;
  Vector Offset{0, 0, -300};
  float ResetBelowZ = 0.0f;
  Vector AreaMin;
  Vector AreaMax;
  std::vector<MaterialInterface*> Photos;
  int32_t DoorAt = 9;
  std::vector<std::string> Lines;
};
