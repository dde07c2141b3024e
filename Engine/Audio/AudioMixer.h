// The software mixer: voices of sound waves resampled by pitch, low-pass filtered, attenuated
// and panned from the listener, summed into interleaved stereo floats. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Audio/SoundAttenuation.h"
#include "Audio/SoundWave.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"

using VoiceId = uint32_t;  // 0 is no voice

// What a voice is asked to play.
struct VoiceSettings {
  const SoundWave* Sound = nullptr;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  float StartTime = 0.0f;    // seconds into the sound
  float Delay = 0.0f;        // seconds of mixing before it is heard (it waits while paused too)
  bool bIsUISound = false;   // plays on while the game is paused
  bool bSpatialize = false;  // positioned at Location, attenuated and panned
  Vector Location{0, 0, 0};
  const SoundAttenuation* Attenuation = nullptr;
  bool bLowPass = false;
  float LowPassFrequency = 20000.0f;
  uint64_t OwnerWorld = 0;  // the id of the world that started it, 0 none
};

class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  explicit AudioMixer(int sampleRate = 48000);

  // Starts a voice; 0 when the sound is missing or silent.
  VoiceId Play(const VoiceSettings& settings);
  void Stop(VoiceId id);
  void StopAll();
  // Stops every voice that this world started.
  void StopOwnedBy(uint64_t ownerWorld);
  bool IsPlaying(VoiceId id) const;
  // The voice's current settings (volume, pitch, filter, place), or nullptr once it ended.
  const VoiceSettings* FindVoice(VoiceId id) const;
  size_t GetVoiceCount() const { return Voices.size(); }

  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLowPass(VoiceId id, bool enabled, float frequency);
  void SetLocation(VoiceId id, const Vector& location);

  void SetListener(const Vector& location, const Rotator& rotation);
  // While paused, only interface voices advance.
  void SetGamePaused(bool paused) { bGamePaused = paused; }
  void SetPrimaryVolume(float volume) { PrimaryVolume = volume; }

  // Mixes the next frames into out (frames * 2 floats, overwritten).
  void Render(float* out, int frames);
  int GetSampleRate() const { return SampleRate; }

  // Recording of everything rendered, as the 16-bit samples a WAV file holds.
  void StartRecording();
  bool IsRecording() const { return bRecording; }
  // Ends the recording and hands over its samples (empty when none was running).
  std::vector<int16_t> StopRecording();

  // Every Play call is kept here while bKeepHistory is set (tests read it).
  bool bKeepHistory = false;
  std::vector<VoiceSettings> History;

 private:
  struct Biquad {
    float B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    float Frequency = -1;
    void Design(float frequency, float sampleRate);
    float Process(float x);
  };
  struct Voice {
    VoiceId Id = 0;
    VoiceSettings Settings;
    std::shared_ptr<const std::vector<float>> Pcm;
    WeakObjectPtr<SoundAttenuation> Attenuation;
    double Step = 1;  // source samples per output frame at pitch 1
    double Pos = 0;
    int64_t DelayFrames = 0;  // output frames still to wait
    bool bLooping = false;
    bool bDone = false;
    bool bGainsSet = false;
    float GainL = 0, GainR = 0;
    Biquad Filter;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void TargetGains(const Voice& v, float& left, float& right) const;
  void MixVoice(Voice& v, float* out, int frames);

  int SampleRate;
  std::vector<Voice> Voices;
  VoiceId NextId = 1;
  Vector ListenerLocation;
  Vector ListenerRight{0, 1, 0};
  bool bGamePaused = false;
  float PrimaryVolume = 1.0f;
  bool bRecording = false;
  std::vector<int16_t> Recorded;
};
