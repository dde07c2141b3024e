// A sound loaded from a WAV or Ogg file, kept as mono samples. A file that is missing its
// data, truncated or corrupt loads as a silent sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Audio/SoundBase.h"

class SoundWave : public SoundBase {
  CVN_CLASS(SoundWave, SoundBase)
 public:
  SoundWave();
  ~SoundWave() override;

  float GetDuration() const override;

  // Replaces the samples; voices already playing keep the old ones.
  void SetSamples(std::vector<float> mono, int sampleRate);
  // Decodes WAV or Ogg bytes; false (and a silent sound) when they are not a sound.
  // A sound from a WAV or Ogg file; a file that cannot be read or decoded gives a silent
  // sound and one warning naming it.
  static std::unique_ptr<SoundWave> LoadFile(const std::string& filePath);
  bool LoadFromBytes(const std::vector<uint8_t>& bytes);

  int GetSampleRate() const { return SampleRate; }
  const std::shared_ptr<const std::vector<float>>& GetSamples() const { return Samples; }
  bool IsSilent() const { return Samples->empty(); }

  bool bLooping = false;

 private:
  // Lets the asset registry load ".wav" and ".ogg" files as sound waves (done once, with the class).
  static void RegisterLoaderFor(Class* cls);

  int SampleRate = 22050;
  std::shared_ptr<const std::vector<float>> Samples;
};
