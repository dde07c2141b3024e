// Registration and construction of CVNStairLoop.
#include "Corvellin/CVNStairLoop.h"

#include "Framework/SceneComponent.h"

Class* CVNStairLoop::StaticClass() {
  static Class* C = ClassBuilder<CVNStairLoop, Actor>("/Script/Corvellin", "CVNStairLoop", "Engine")
                        .Prop("LoopMin", &CVNStairLoop::LoopMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("LoopMax", &CVNStairLoop::LoopMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Offset", &CVNStairLoop::Offset, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("ResetBelowZ", &CVNStairLoop::ResetBelowZ, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMin", &CVNStairLoop::AreaMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMax", &CVNStairLoop::AreaMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Photos", &CVNStairLoop::Photos, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("DoorAt", &CVNStairLoop::DoorAt, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Lines", &CVNStairLoop::Lines, CPF_Edit | CPF_BlueprintReadWrite)
                        .Build();
  return C;
}

CVNStairLoop::CVNStairLoop() {
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.TickGroup = TickingGroup::PostPhysics;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNStairLoop::~CVNStairLoop() = default;
