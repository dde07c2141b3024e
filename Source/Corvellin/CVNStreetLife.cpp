// Registration and construction of CVNStreetLife.
#include "Corvellin/CVNStreetLife.h"

#include "Framework/SceneComponent.h"

Class* CVNStreetLife::StaticClass() {
  static Class* C = ClassBuilder<CVNStreetLife, Actor>("/Script/Corvellin", "CVNStreetLife", "Engine")
                        .Prop("GreenSeconds", &CVNStreetLife::GreenSeconds, CPF_Edit)
                        .Prop("YellowSeconds", &CVNStreetLife::YellowSeconds, CPF_Edit)
                        .Prop("RedSeconds", &CVNStreetLife::RedSeconds, CPF_Edit)
                        .Prop("LensR", &CVNStreetLife::LensR, CPF_Held)
                        .Prop("LensY", &CVNStreetLife::LensY, CPF_Held)
                        .Prop("LensG", &CVNStreetLife::LensG, CPF_Held)
                        .Prop("Glows", &CVNStreetLife::Glows, CPF_Held)
                        .Prop("FlickerLights", &CVNStreetLife::FlickerLights, CPF_Held)
                        .Prop("FlickerHeads", &CVNStreetLife::FlickerHeads, CPF_Held)
                        .Build();
  return C;
}

CVNStreetLife::CVNStreetLife() { PrimaryActorTick.bCanEverTick = true; }

CVNStreetLife::~CVNStreetLife() = default;
