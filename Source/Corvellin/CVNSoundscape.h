// The level's sound: wind, gusts, crickets, the radio, pads and music-box notes, birds, chimes and steps.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Audio/SoundWave.h"
#include "Audio/SoundAttenuation.h"
#include "Framework/AudioComponent.h"

class CVNSoundscape : public Actor {
  CVN_CLASS(CVNSoundscape, Actor)
 public:
  CVNSoundscape();
  ~CVNSoundscape() override;

  SoundWave* Wind = nullptr;
  SoundWave* Gust = nullptr;
  SoundWave* Crickets = nullptr;
  SoundWave* Radio = nullptr;
  SoundWave* Box = nullptr;
  SoundWave* Paper = nullptr;
  std::vector<SoundWave*> Pads;
  std::vector<SoundWave*> Birds;
  std::vector<SoundWave*> Chimes;
  std::vector<SoundWave*> StepsGrass;
  std::vector<SoundWave*> StepsWood;
  std::vector<SoundWave*> StepsStone;
  Vector RadioLocation;
  Vector ChimesLocation;
  AudioComponent* WindC = nullptr;
  AudioComponent* GustC = nullptr;
  AudioComponent* CricketsC = nullptr;
  AudioComponent* RadioC = nullptr;
  AudioComponent* ChimesC = nullptr;
  std::vector<AudioComponent*> PadC;
  std::vector<AudioComponent*> NoteC;
  SoundAttenuation* Near = nullptr;
  SoundAttenuation* Far = nullptr;
};
