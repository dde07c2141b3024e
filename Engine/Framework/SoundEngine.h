// The engine's sound server: one mixer and one output device for the whole run. Each frame
// the engine calls AudioFrame after the world's tick, which follows the listener (player 0's
// camera), the world's pause, and mixes exactly the samples of that frame's time.
#pragma once

#include <vector>

#include "Audio/AudioMixer.h"
#include "Core/Misc/Subsystem.h"
#include "Platform/AudioDevice.h"

class Engine;
class World;

class SoundEngine : public Subsystem {
 public:
  static constexpr int kSampleRate = 48000;
  explicit SoundEngine(Engine* engine);
  ~SoundEngine() override;

  // The running engine's sound server; nullptr when no engine runs.
  static SoundEngine* Get();
  // The same, but only when it was made already.
  static SoundEngine* Find();

  // Advances sound by dt seconds of the world's frame.
  void AudioFrame(World& world, float dt);

  AudioMixer& GetMixer() { return Mixer; }
  AudioDevice& GetDevice() { return Device; }

 private:
  AudioMixer Mixer;
  AudioDevice Device;
  double PendingFrames = 0;
  std::vector<float> Block;
};

// The audio device the world plays through (the director sets the master volume on it):
//   if (AudioDevice* device = GetAudioDevice(world)) device->SetTransientPrimaryVolume(v);
AudioDevice* GetAudioDevice(const World* world);
