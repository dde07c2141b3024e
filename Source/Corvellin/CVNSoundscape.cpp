// Registration and construction of CVNSoundscape.
#include "Corvellin/CVNSoundscape.h"

#include "Framework/SceneComponent.h"

Class* CVNSoundscape::StaticClass() {
  static Class* C = ClassBuilder<CVNSoundscape, Actor>("/Script/Corvellin", "CVNSoundscape", "Engine")
                        .Prop("Wind", &CVNSoundscape::Wind, CPF_Edit)
                        .Prop("Gust", &CVNSoundscape::Gust, CPF_Edit)
                        .Prop("Crickets", &CVNSoundscape::Crickets, CPF_Edit)
                        .Prop("Radio", &CVNSoundscape::Radio, CPF_Edit)
                        .Prop("Box", &CVNSoundscape::Box, CPF_Edit)
                        .Prop("Paper", &CVNSoundscape::Paper, CPF_Edit)
                        .Prop("Pads", &CVNSoundscape::Pads, CPF_Edit)
                        .Prop("Birds", &CVNSoundscape::Birds, CPF_Edit)
                        .Prop("Chimes", &CVNSoundscape::Chimes, CPF_Edit)
                        .Prop("StepsGrass", &CVNSoundscape::StepsGrass, CPF_Edit)
                        .Prop("StepsWood", &CVNSoundscape::StepsWood, CPF_Edit)
                        .Prop("StepsStone", &CVNSoundscape::StepsStone, CPF_Edit)
                        .Prop("RadioLocation", &CVNSoundscape::RadioLocation, CPF_Edit)
                        .Prop("ChimesLocation", &CVNSoundscape::ChimesLocation, CPF_Edit)
                        .Prop("WindC", &CVNSoundscape::WindC, CPF_Held)
                        .Prop("GustC", &CVNSoundscape::GustC, CPF_Held)
                        .Prop("CricketsC", &CVNSoundscape::CricketsC, CPF_Held)
                        .Prop("RadioC", &CVNSoundscape::RadioC, CPF_Held)
                        .Prop("ChimesC", &CVNSoundscape::ChimesC, CPF_Held)
                        .Prop("PadC", &CVNSoundscape::PadC, CPF_Held)
                        .Prop("NoteC", &CVNSoundscape::NoteC, CPF_Held)
                        .Prop("Near", &CVNSoundscape::Near, CPF_Held)
                        .Prop("Far", &CVNSoundscape::Far, CPF_Held)
                        .Build();
  return C;
}

CVNSoundscape::CVNSoundscape() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNSoundscape::~CVNSoundscape() = default;
