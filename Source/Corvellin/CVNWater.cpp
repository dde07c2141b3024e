// Registration and construction of CVNWater.
#include "Corvellin/CVNWater.h"

#include "Framework/SceneComponent.h"

Class* CVNWater::StaticClass() {
  static Class* C = ClassBuilder<CVNWater, Actor>("/Script/Corvellin", "CVNWater", "Engine")
                        .Prop("WaterMIDs", &CVNWater::WaterMIDs, CPF_Held)
                        .Prop("Fields", &CVNWater::Fields, CPF_Held)
                        .Prop("SimMID", &CVNWater::SimMID, CPF_Held)
                        .Prop("WadeSounds", &CVNWater::WadeSounds, CPF_Held)
                        .Prop("SplashSound", &CVNWater::SplashSound, CPF_Held)
                        .Prop("RingMeshes", &CVNWater::RingMeshes, CPF_Held)
                        .Prop("RingMIDs", &CVNWater::RingMIDs, CPF_Held)
                        .Build();
  return C;
}

CVNWater::CVNWater() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNWater::~CVNWater() = default;
