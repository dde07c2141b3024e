// The world's volumetric cloud layer: its material and height, read by the renderer.
#include "Framework/VolumetricCloudComponent.h"

#include "Render/MaterialInterface.h"

Class* VolumetricCloudComponent::StaticClass() {
  static Class* C =
      ClassBuilder<VolumetricCloudComponent, SceneComponent>("/Script/Engine", "VolumetricCloudComponent", "Engine")
          .Prop("Material", &VolumetricCloudComponent::Material, CPF_Edit)
          .Prop("LayerBottomAltitude", &VolumetricCloudComponent::LayerBottomAltitude, CPF_Edit)
          .Build();
  return C;
}

VolumetricCloudComponent::VolumetricCloudComponent() = default;
VolumetricCloudComponent::~VolumetricCloudComponent() = default;
