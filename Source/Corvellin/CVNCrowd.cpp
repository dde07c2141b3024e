// Registration and construction of the crowd.
#include "Corvellin/CVNCrowd.h"

#include "Framework/SceneComponent.h"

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
