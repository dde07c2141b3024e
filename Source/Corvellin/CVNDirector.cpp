// The director's data, construction and arrival.
#include "Corvellin/CVNDirector.h"


Class* CVNDirector::StaticClass() {
  static Class* C = ClassBuilder<CVNDirector, Actor>("/Script/Corvellin", "CVNDirector", "Engine")
                        .Prop("YourPhotos", &CVNDirector::YourPhotos, CPF_Held)
                        .Build();
  return C;
}

CVNDirector::CVNDirector() {
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.bTickEvenWhenPaused = true;
}

CVNDirector::~CVNDirector() = default;
