// Registration and construction of CVNBackStreets.
#include "Corvellin/CVNBackStreets.h"

#include "Framework/SceneComponent.h"

Class* CVNBackStreets::StaticClass() {
  static Class* C = ClassBuilder<CVNBackStreets, Actor>("/Script/Corvellin", "CVNBackStreets", "Engine")
                        .Prop("Center", &CVNBackStreets::Center, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMin", &CVNBackStreets::AreaMin, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("AreaMax", &CVNBackStreets::AreaMax, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("PhoneAt", &CVNBackStreets::PhoneAt, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Heels", &CVNBackStreets::Heels, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Ring", &CVNBackStreets::Ring, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("bWatcher", &CVNBackStreets::bWatcher, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RingAudio", &CVNBackStreets::RingAudio, CPF_Held)
                        .Prop("Near", &CVNBackStreets::Near, CPF_Held)
                        .Build();
  return C;
}

CVNBackStreets::CVNBackStreets() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNBackStreets::~CVNBackStreets() = default;
