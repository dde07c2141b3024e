// The director's data, construction and arrival.
#include "Corvellin/CVNDirector.h"

#include "Core/Math/MathUtil.h"

bool CVNDirector::VersionAsked = false;
bool CVNDirector::FirstBeginPlayDone = false;
const Vector CVNDirector::HillCentre(0, 0, 200000);
const Vector CVNDirector::HouseDoor(0, -150, 200625);

Class* CVNDirector::StaticClass() {
  static Class* C = ClassBuilder<CVNDirector, Actor>("/Script/Corvellin", "CVNDirector", "Engine")
                        .Prop("YourPhotos", &CVNDirector::YourPhotos, CPF_Held)
                        .Build();
  return C;
}

CVNDirector::CVNDirector() {
  NextQuestionAt = 25.0f + 15.0f * Math::FRand();
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.bTickEvenWhenPaused = true;
}

CVNDirector::~CVNDirector() = default;
