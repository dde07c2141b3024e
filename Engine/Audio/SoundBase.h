// Anything that can be played as a sound.
#pragma once

#include "Core/Object/Class.h"

class SoundBase : public Object {
  CVN_CLASS(SoundBase, Object)
 public:
  SoundBase();
  ~SoundBase() override;
};
