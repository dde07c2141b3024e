// Registration and construction of the motel rooms.
#include "Corvellin/CVNCrowd.h"
#include "Framework/SceneComponent.h"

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
