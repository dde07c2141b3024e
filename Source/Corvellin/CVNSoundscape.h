// The level's sound: wind, gusts, crickets, the radio, pads and music-box notes, birds, chimes and steps.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundAttenuation.h"
#include "Audio/SoundWave.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"
#include "Framework/Pawn.h"

class CVNDayCycle;

class CVNSoundscape : public Actor {
  CVN_CLASS(CVNSoundscape, Actor)
 public:
  CVNSoundscape();
  ~CVNSoundscape() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // Makes the players and starts the ambience; only the first call acts.
  void Start();
  // One step on "stone", "wood" or anything else (grass), in any case.
  void PlayFootstep(const std::string& Surface);
  void PlayPaper();

  // The music-box chord rows, MIDI note numbers.
  static constexpr int32_t ChordTable[8][4] = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 55, 59, 64},
                                               {46, 53, 57, 62}, {45, 52, 55, 60}, {43, 50, 53, 58}, {48, 53, 55, 60}};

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
  bool bIndoors = false;
  bool bRadioOn = true;
  bool bFalling = false;
  float WindLevel = 0.8f;
  AudioComponent* WindC = nullptr;
  AudioComponent* GustC = nullptr;
  AudioComponent* CricketsC = nullptr;
  AudioComponent* RadioC = nullptr;
  AudioComponent* ChimesC = nullptr;
  std::vector<AudioComponent*> PadC;
  std::vector<AudioComponent*> NoteC;
  SoundAttenuation* Near = nullptr;
  SoundAttenuation* Far = nullptr;
  bool bStarted = false;
  bool bPadToggle = false;
  float NextNote = 0.0f;
  float NextBird = 0.0f;
  float NextChime = 0.0f;
  float PadTimer = 0.0f;
  float Clock = 0.0f;
  float WindVolume = 0.0f;
  float GustVolume = 0.0f;
  float CricketsVolume = 0.0f;
  float RadioVolume = 0.55f;
  int32_t PadCount = 0;
  RandomStream Stream{5};
  WeakObjectPtr<CVNDayCycle> DayCycle;
  WeakObjectPtr<Pawn> PlayerPawn;

 private:
  SoundAttenuation* MakeAttenuation(float Radius, float Falloff);
  AudioComponent* MakeAudio(SoundWave* Sound, bool bIs2D);
  // Pick(n): one draw and an index below n, or 0 without a draw when n < 1.
  int32_t Pick(int32_t Count);
  void TickWind(float dt, float g, float D, float N);
  void TickPads(float dt);
  void TickNote(float N, float TS);
  void TickBirds(float N);
  void TickChimes();
};
