// Registration and construction of the interaction spot.
#include "Corvellin/CVNSpot.h"

#include "Framework/SceneComponent.h"

// Registers the class and gives it a root: StaticClass builds the class record on its first call
// and returns the same pointer afterwards, with the four data fields as editable properties.
Class* CVNSpot::StaticClass() {
  static Class* C = ClassBuilder<CVNSpot, Actor>("/Script/Corvellin", "CVNSpot", "Engine")
                        .Prop("Id", &CVNSpot::Id, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Prompt", &CVNSpot::Prompt, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Radius", &CVNSpot::Radius, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("bNeedFacing", &CVNSpot::bNeedFacing, CPF_Edit | CPF_BlueprintReadWrite)
                        .Build();
  return C;
}

// A bare scene component as root, with no mesh added here.
CVNSpot::CVNSpot() { SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root")); }

CVNSpot::~CVNSpot() = default;
