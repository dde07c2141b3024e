// A mesh asset: triangles in sections, one per material slot.
#pragma once

#include "Core/Object/Class.h"

class StaticMesh : public Object {
  CVN_CLASS(StaticMesh, Object)
 public:
  StaticMesh();
  ~StaticMesh() override;
};
