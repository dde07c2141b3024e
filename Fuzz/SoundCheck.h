// What every decoded sound must be: finite samples within [-1, 1] that the mixer turns into
// finite output.
#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Audio/AudioFile.h"
#include "Audio/AudioMixer.h"
#include "Audio/SoundWave.h"

namespace Fuzz {

inline void CheckSound(bool decoded, DecodedSound& sound) {
  if (!decoded) {
    if (!sound.Mono.empty()) std::abort();
    return;
  }
  for (const float v : sound.Mono)
    if (!(v >= -1.0f && v <= 1.0f)) std::abort();
  SoundWave wave;
  wave.SetSamples(std::move(sound.Mono), sound.SampleRate);
  AudioMixer mixer;
  mixer.Play({.Sound = &wave, .Pitch = 1.5f, .bLowPass = true, .LowPassFrequency = 900.0f});
  std::vector<float> out(2 * 512);
  for (int block = 0; block < 4; ++block) {
    mixer.Render(out.data(), 512);
    for (const float v : out)
      if (!std::isfinite(v)) std::abort();
  }
}

}  // namespace Fuzz
