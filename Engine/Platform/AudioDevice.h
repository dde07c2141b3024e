// The sound card output: an SDL2 audio device fed from the game thread, or a null device
// (with -NoSound, headless, or when no device opens) that takes the samples and drops them.
// Either way the caller mixes exactly the samples of each frame's time, so runs repeat.
#pragma once

#include <cstdint>
#include <string>

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Tries the sound card unless bNullDevice; false (and a null device) when none opens.
  bool Open(int sampleRate, bool bNullDevice);
  void Close();
  bool IsNullDevice() const { return DeviceId == 0; }
  // Why the last Open found no sound card (empty when it did, or was not asked to).
  const std::string& GetError() const { return Error; }
  int GetSampleRate() const { return SampleRate; }

  // Queues interleaved stereo samples for the sound card; the null device ignores them.
  void Submit(const float* interleaved, int frames);

  // The overall volume the mixer's output is scaled by (the settings' master volume).
  void SetTransientPrimaryVolume(float volume) { PrimaryVolume = volume < 0.0f ? 0.0f : volume; }
  float GetTransientPrimaryVolume() const { return PrimaryVolume; }

 private:
  uint32_t DeviceId = 0;
  int SampleRate = 48000;
  bool bSubsystemStarted = false;
  float PrimaryVolume = 1.0f;
  std::string Error;
};
