// One-shot sounds: fire and forget, in 2D or at a place in the world.
#include "Framework/GameplayStaticsAudio.h"

#include "Audio/SoundWave.h"
#include "Framework/SoundEngine.h"

namespace GameplayStatics {

void PlaySound2D(const World* world, SoundBase* sound, float volumeMultiplier, float pitchMultiplier, float startTime,
                 const void* /*concurrency*/, const Actor* /*owningActor*/, bool bIsUISound) {
  SoundEngine* engine = SoundEngine::Get();
  auto* wave = dynamic_cast<SoundWave*>(sound);
  if (engine == nullptr || wave == nullptr || world == nullptr) return;
  VoiceSettings s;
  s.Sound = wave;
  s.Volume = volumeMultiplier;
  s.Pitch = pitchMultiplier;
  s.StartTime = startTime;
  s.bIsUISound = bIsUISound;
  s.Owner = world;
  engine->GetMixer().Play(s);
}

void PlaySoundAtLocation(const World* world, SoundBase* sound, const Vector& location, const Rotator& /*rotation*/,
                         float volumeMultiplier, float pitchMultiplier, float startTime,
                         SoundAttenuation* attenuation) {
  SoundEngine* engine = SoundEngine::Get();
  auto* wave = dynamic_cast<SoundWave*>(sound);
  if (engine == nullptr || wave == nullptr || world == nullptr) return;
  VoiceSettings s;
  s.Sound = wave;
  s.Volume = volumeMultiplier;
  s.Pitch = pitchMultiplier;
  s.StartTime = startTime;
  s.bSpatialize = attenuation != nullptr;
  s.Location = location;
  s.Attenuation = attenuation;
  s.Owner = world;
  engine->GetMixer().Play(s);
}

}  // namespace GameplayStatics
