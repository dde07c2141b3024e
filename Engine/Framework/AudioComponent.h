// Plays one sound, 2D or at its place in the world, through the engine's mixer.
#pragma once

#include "Audio/AudioMixer.h"
#include "Audio/SoundAttenuation.h"
#include "Audio/SoundBase.h"
#include "Framework/SceneComponent.h"

class AudioComponent : public SceneComponent {
  CVN_CLASS(AudioComponent, SceneComponent)
 public:
  AudioComponent();
  ~AudioComponent() override;

  // A new sound stops the old one; when it was playing, the new one starts at once.
  void SetSound(SoundBase* sound);
  void Play(float startTime = 0.0f);
  void Stop();
  bool IsPlaying() const;
  void SetVolumeMultiplier(float volume);
  void SetPitchMultiplier(float pitch);
  void SetLowPassFilterEnabled(bool enabled);
  void SetLowPassFilterFrequency(float frequency);

  void Activate(bool reset = false) override;
  void Deactivate() override;

  // The mixer's voice while playing (0 otherwise).
  VoiceId GetVoiceId() const { return Voice; }

  SoundBase* Sound = nullptr;
  float VolumeMultiplier = 1.0f;
  float PitchMultiplier = 1.0f;
  bool bIsUISound = false;
  bool bAllowSpatialization = true;
  SoundAttenuation* AttenuationSettings = nullptr;
  bool bEnableLowPassFilter = false;
  float LowPassFilterFrequency = 20000.0f;

 protected:
  void OnUpdateTransform(TeleportType teleport) override;
  void OnUnregister() override;

 private:
  void PushFilter();
  VoiceId Voice = 0;
};
