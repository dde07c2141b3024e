// A primitive drawn from mesh data with material slots.
#pragma once

#include "Framework/PrimitiveComponent.h"

class MeshComponent : public PrimitiveComponent {
  CVN_CLASS(MeshComponent, PrimitiveComponent)
 public:
  MeshComponent();
  ~MeshComponent() override;
};
