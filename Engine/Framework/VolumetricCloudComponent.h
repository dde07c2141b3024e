// The world's volumetric cloud layer: its material and height, read by the renderer.
#pragma once

#include "Framework/SceneComponent.h"

class MaterialInterface;

class VolumetricCloudComponent : public SceneComponent {
  CVN_CLASS(VolumetricCloudComponent, SceneComponent)
 public:
  VolumetricCloudComponent();
  ~VolumetricCloudComponent() override;

  void SetMaterial(MaterialInterface* material) { Material = material; }
  MaterialInterface* GetMaterial() const { return Material; }
  // Height of the layer's bottom in kilometres.
  void SetLayerHeight(float heightKm) { LayerBottomAltitude = heightKm; }
  float GetLayerHeight() const { return LayerBottomAltitude; }

  MaterialInterface* Material = nullptr;
  float LayerBottomAltitude = 5.0f;

 protected:
  // Known to the world's render scene while registered.
  void OnRegister() override;
  void OnUnregister() override;
};
