// Materials: anything a primitive can be drawn with (materials and their instances).
#pragma once

#include "Core/Object/Class.h"

class MaterialInterface : public Object {
  CVN_CLASS(MaterialInterface, Object)
 public:
  MaterialInterface();
  ~MaterialInterface() override;
};
