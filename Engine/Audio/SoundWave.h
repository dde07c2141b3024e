// A sound loaded from a WAV or Ogg file.
#pragma once

#include "Audio/SoundBase.h"

class SoundWave : public SoundBase {
  CVN_CLASS(SoundWave, SoundBase)
 public:
  SoundWave();
  ~SoundWave() override;
};
