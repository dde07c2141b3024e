// One-shot sounds: fire and forget, in 2D or at a place in the world.
#include "Framework/GameplayStaticsAudio.h"

#include "Audio/SoundWave.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"

namespace {

// The settings both helpers start from; false when nothing can play.
bool MakeVoice(const World* world, SoundBase* sound, float volume, float pitch, float startTime, VoiceSettings& s) {
  auto* wave = dynamic_cast<SoundWave*>(sound);
  if (SoundEngine::Get() == nullptr || wave == nullptr || world == nullptr) return false;
  s.Sound = wave;
  s.Volume = volume;
  s.Pitch = pitch;
  s.StartTime = startTime;
  s.OwnerWorld = world->GetWorldId();
  return true;
}

}  // namespace

namespace GameplayStatics {

void PlaySound2D(const World* world, SoundBase* sound, float volumeMultiplier, float pitchMultiplier, float startTime,
                 const void* /*concurrency*/, const Actor* /*owningActor*/, bool bIsUISound) {
  VoiceSettings s;
  if (!MakeVoice(world, sound, volumeMultiplier, pitchMultiplier, startTime, s)) return;
  s.bIsUISound = bIsUISound;
  SoundEngine::Get()->GetMixer().Play(s);
}

void PlaySoundAtLocation(const World* world, SoundBase* sound, const Vector& location, const Rotator& /*rotation*/,
                         float volumeMultiplier, float pitchMultiplier, float startTime, SoundAttenuation* attenuation,
                         float delaySeconds) {
  VoiceSettings s;
  if (!MakeVoice(world, sound, volumeMultiplier, pitchMultiplier, startTime, s)) return;
  s.Delay = delaySeconds;
  s.bSpatialize = attenuation != nullptr;
  s.Location = location;
  s.Attenuation = attenuation;
  SoundEngine::Get()->GetMixer().Play(s);
}

}  // namespace GameplayStatics
