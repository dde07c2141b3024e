// A placed cloud layer: an actor around one volumetric cloud component named
// "VolumetricCloudComponent", whose material and height the level sets (or the
// day cycle's tower clouds, once they are ready).
#pragma once

#include "Framework/Actor.h"
#include "Framework/VolumetricCloudComponent.h"

class VolumetricCloud : public Actor {
  CVN_CLASS(VolumetricCloud, Actor)
 public:
  VolumetricCloud();
  ~VolumetricCloud() override;
  VolumetricCloudComponent* GetCloudComponent() const { return CloudComponentPtr; }

 private:
  VolumetricCloudComponent* CloudComponentPtr = nullptr;
};
