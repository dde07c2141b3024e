// Registration and construction of CVNDayCycle.
#include "Corvellin/CVNDayCycle.h"

#include "Framework/SceneComponent.h"

Class* CVNDayCycle::StaticClass() {
  static Class* C = ClassBuilder<CVNDayCycle, Actor>("/Script/Corvellin", "CVNDayCycle", "Engine")
                        .Prop("Hour", &CVNDayCycle::Hour, CPF_Edit)
                        .Prop("TimeScale", &CVNDayCycle::TimeScale, CPF_Edit)
                        .Prop("TowerClouds", &CVNDayCycle::TowerClouds, CPF_Edit)
                        .Prop("TowerLayerHeightKm", &CVNDayCycle::TowerLayerHeightKm, CPF_Edit)
                        .Prop("StarMat", &CVNDayCycle::StarMat, CPF_Held)
                        .Build();
  return C;
}

CVNDayCycle::CVNDayCycle() {
  PrimaryActorTick.bCanEverTick = true;
}

CVNDayCycle::~CVNDayCycle() = default;
