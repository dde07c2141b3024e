// A placed sound: an actor around one audio component named "AudioComponent" that starts
// its sound, looping, when play begins.
#pragma once

#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"

class AmbientSound : public Actor {
  CVN_CLASS(AmbientSound, Actor)
 public:
  AmbientSound();
  ~AmbientSound() override;
  void BeginPlay() override;
  AudioComponent* GetAudioComponent() const { return AudioComponentPtr; }

 private:
  AudioComponent* AudioComponentPtr = nullptr;
};
