// How a positioned sound fades with distance from the listener.
#pragma once

#include "Core/Object/Class.h"

class SoundAttenuation : public Object {
  CVN_CLASS(SoundAttenuation, Object)
 public:
  SoundAttenuation();
  ~SoundAttenuation() override;
};
