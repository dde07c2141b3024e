// Registration and construction of CVNRain.
#include "Corvellin/CVNRain.h"

#include "Framework/SceneComponent.h"

Class* CVNRain::StaticClass() {
  static Class* C = ClassBuilder<CVNRain, Actor>("/Script/Corvellin", "CVNRain", "Engine")
                        .Prop("Near", &CVNRain::Near, CPF_Visible)
                        .Prop("Mid", &CVNRain::Mid, CPF_Visible)
                        .Prop("Far", &CVNRain::Far, CPF_Visible)
                        .Prop("Drops", &CVNRain::Drops, CPF_Held)
                        .Prop("DropsMID", &CVNRain::DropsMID, CPF_Held)
                        .Prop("RainSounds", &CVNRain::RainSounds, CPF_Held)
                        .Build();
  return C;
}

CVNRain::CVNRain() {
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.TickGroup = TickingGroup::PostUpdateWork;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
  Near = CreateDefaultSubobject<StaticMeshComponent>("Near");
  Near->SetupAttachment(GetRootComponent());
  Mid = CreateDefaultSubobject<StaticMeshComponent>("Mid");
  Mid->SetupAttachment(GetRootComponent());
  Far = CreateDefaultSubobject<StaticMeshComponent>("Far");
  Far->SetupAttachment(GetRootComponent());
}

CVNRain::~CVNRain() = default;
