// Anything that can be played as a sound.
#pragma once

#include "Core/Object/Class.h"

class SoundBase : public Object {
  CVN_CLASS(SoundBase, Object)
 public:
  SoundBase();
  ~SoundBase() override;

  // Length in seconds at pitch 1; 0 for a silent sound.
  virtual float GetDuration() const { return 0.0f; }
};
