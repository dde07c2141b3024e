// Registration and construction of CVNPortal.
#include "Corvellin/CVNPortal.h"

#include "Framework/SceneComponent.h"

Class* CVNPortal::StaticClass() {
  static Class* C = ClassBuilder<CVNPortal, Actor>("/Script/Corvellin", "CVNPortal", "Engine")
                        .Prop("Delta", &CVNPortal::Delta, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("HalfWidth", &CVNPortal::HalfWidth, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Height", &CVNPortal::Height, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Bottom", &CVNPortal::Bottom, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("Depth", &CVNPortal::Depth, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RangeOut", &CVNPortal::RangeOut, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("RangeIn", &CVNPortal::RangeIn, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("PortalMaterial", &CVNPortal::PortalMaterial, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("BoxMesh", &CVNPortal::BoxMesh, CPF_Edit | CPF_BlueprintReadWrite)
                        .Prop("MeshA", &CVNPortal::MeshA, CPF_Visible)
                        .Prop("MeshB", &CVNPortal::MeshB, CPF_Visible)
                        .Prop("Capture", &CVNPortal::Capture, CPF_Visible)
                        .Prop("Target", &CVNPortal::Target, CPF_Held)
                        .Prop("Mid", &CVNPortal::Mid, CPF_Held)
                        .Build();
  return C;
}

CVNPortal::CVNPortal() {
  PrimaryActorTick.bCanEverTick = true;
  PrimaryActorTick.TickGroup = TickingGroup::PostUpdateWork;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
  MeshA = CreateDefaultSubobject<StaticMeshComponent>("MeshA");
  MeshA->SetupAttachment(GetRootComponent());
  MeshB = CreateDefaultSubobject<StaticMeshComponent>("MeshB");
  MeshB->SetupAttachment(GetRootComponent());
  Capture = CreateDefaultSubobject<SceneCaptureComponent2D>("Capture");
  Capture->SetupAttachment(GetRootComponent());
}

CVNPortal::~CVNPortal() = default;
