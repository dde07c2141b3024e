// Registration and construction of CVNGrassField.
#include "Corvellin/CVNGrassField.h"

#include "Framework/SceneComponent.h"

Class* CVNGrassField::StaticClass() {
  static Class* C = ClassBuilder<CVNGrassField, Actor>("/Script/Corvellin", "CVNGrassField", "Engine")
                        .Prop("Meshes", &CVNGrassField::Meshes, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Material", &CVNGrassField::Material, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("CellSize", &CVNGrassField::CellSize, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Spacing", &CVNGrassField::Spacing, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Far", &CVNGrassField::Far, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MinScale", &CVNGrassField::MinScale, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MaxScale", &CVNGrassField::MaxScale, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("CellsPerFrame", &CVNGrassField::CellsPerFrame, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MID", &CVNGrassField::MID, CPF_Held)
                        .Build();
  return C;
}

CVNGrassField::CVNGrassField() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNGrassField::~CVNGrassField() = default;
