// Plays one sound, 2D or at its place in the world.
#include "Framework/AudioComponent.h"

#include "Audio/SoundWave.h"
#include "Framework/Actor.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"

// Drives one mixer voice from the component's settings. Play gathers them into a VoiceSettings and
// keeps the id the mixer returns; the later setters store their value and push it to that voice.
// Id 0 stands for no voice, and Stop goes back to it. Activation, deactivation and unregistering
// all run through the same Play and Stop, so the component holds one voice id at a time.
Class* AudioComponent::StaticClass() {
  static Class* C = ClassBuilder<AudioComponent, SceneComponent>("/Script/Engine", "AudioComponent", "Engine")
                        .Prop("Sound", &AudioComponent::Sound, CPF_Edit)
                        .Prop("VolumeMultiplier", &AudioComponent::VolumeMultiplier, CPF_Edit)
                        .Prop("PitchMultiplier", &AudioComponent::PitchMultiplier, CPF_Edit)
                        .Prop("bIsUISound", &AudioComponent::bIsUISound, CPF_Edit)
                        .Prop("bAllowSpatialization", &AudioComponent::bAllowSpatialization, CPF_Edit)
                        .Prop("AttenuationSettings", &AudioComponent::AttenuationSettings, CPF_Edit)
                        .Prop("bAutoActivate", &AudioComponent::bAutoActivate, CPF_Edit)
                        .Build();
  return C;
}

AudioComponent::AudioComponent() = default;

AudioComponent::~AudioComponent() {
  if (SoundEngine* sound = SoundEngine::Find()) sound->GetMixer().Stop(Voice);
}

void AudioComponent::SetSound(SoundBase* sound) {
  if (sound == Sound) return;
  // Read before Stop, which zeroes Voice and would make IsPlaying answer false.
  const bool wasPlaying = IsPlaying();
  Stop();
  Sound = sound;
  if (wasPlaying) Play();
}

void AudioComponent::Play(float startTime) {
  // Runs before the checks below, so a second Play restarts the sound instead of layering it, and
  // a Play that finds nothing to play still ends the old one.
  Stop();
  SoundEngine* engine = SoundEngine::Get();
  // A null Sound and a sound of another kind both give null here, and Voice then stays 0.
  auto* wave = dynamic_cast<SoundWave*>(Sound);
  if (engine == nullptr || wave == nullptr) return;
  VoiceSettings s;
  s.Sound = wave;
  s.Volume = VolumeMultiplier;
  s.Pitch = PitchMultiplier;
  s.StartTime = startTime;
  s.bIsUISound = bIsUISound;
  // Both are needed: bAllowSpatialization defaults to true, yet a component without attenuation
  // settings asks for no spatialization.
  s.bSpatialize = bAllowSpatialization && AttenuationSettings != nullptr;
  s.Location = GetComponentLocation();
  s.Attenuation = AttenuationSettings;
  s.bLowPass = bEnableLowPassFilter;
  s.LowPassFrequency = LowPassFilterFrequency;
  s.OwnerWorld = GetWorld() != nullptr ? GetWorld()->GetWorldId() : 0;
  Voice = engine->GetMixer().Play(s);
}

void AudioComponent::Stop() {
  if (Voice == 0) return;
  if (SoundEngine* engine = SoundEngine::Find()) engine->GetMixer().Stop(Voice);
  Voice = 0;
}

bool AudioComponent::IsPlaying() const {
  SoundEngine* engine = SoundEngine::Find();
  return Voice != 0 && engine != nullptr && engine->GetMixer().IsPlaying(Voice);
}

void AudioComponent::SetVolumeMultiplier(float volume) {
  VolumeMultiplier = volume;
  if (SoundEngine* engine = SoundEngine::Find()) engine->GetMixer().SetVolume(Voice, volume);
}

void AudioComponent::SetPitchMultiplier(float pitch) {
  PitchMultiplier = pitch;
  if (SoundEngine* engine = SoundEngine::Find()) engine->GetMixer().SetPitch(Voice, pitch);
}

void AudioComponent::SetLowPassFilterEnabled(bool enabled) {
  bEnableLowPassFilter = enabled;
  PushFilter();
}

void AudioComponent::SetLowPassFilterFrequency(float frequency) {
  LowPassFilterFrequency = frequency;
  PushFilter();
}

void AudioComponent::PushFilter() {
  if (SoundEngine* engine = SoundEngine::Find()) {
    engine->GetMixer().SetLowPass(Voice, bEnableLowPassFilter, LowPassFilterFrequency);
  }
}

void AudioComponent::Activate(bool reset) {
  Super::Activate(reset);
  // Without reset a sound that is already playing carries on; with it, Play starts over from 0.
  if (Sound != nullptr && (reset || !IsPlaying())) Play();
}

void AudioComponent::Deactivate() {
  Stop();
  Super::Deactivate();
}

void AudioComponent::OnUpdateTransform(TeleportType /*teleport*/) {
  if (Voice == 0) return;
  if (SoundEngine* engine = SoundEngine::Find()) engine->GetMixer().SetLocation(Voice, GetComponentLocation());
}

void AudioComponent::OnUnregister() {
  Stop();
  Super::OnUnregister();
}
