// The placed cloud layer actor.
#include "Framework/VolumetricCloud.h"

// Builds the actor class once, on first request, and gives each instance its own cloud component,
// which becomes the root.
Class* VolumetricCloud::StaticClass() {
  static Class* C = ClassBuilder<VolumetricCloud, Actor>("/Script/Engine", "VolumetricCloud", "Engine").Build();
  return C;
}

VolumetricCloud::VolumetricCloud() {
  CloudComponentPtr = CreateDefaultSubobject<VolumetricCloudComponent>("VolumetricCloudComponent");
  SetRootComponent(CloudComponentPtr);
}

VolumetricCloud::~VolumetricCloud() = default;
