// Looping back streets: the player walking out of the area is carried back to its centre, and a watcher
// appears where nobody is looking.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundAttenuation.h"
#include "Audio/SoundBase.h"
#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"

class CVNBackStreets : public Actor {
  CVN_CLASS(CVNBackStreets, Actor)
 public:
  CVNBackStreets();
  ~CVNBackStreets() override;

  Vector Center;
  Vector AreaMin;
  Vector AreaMax;
  Vector PhoneAt;
  std::vector<SoundBase*> Heels;
  SoundBase* Ring = nullptr;
  bool bWatcher = true;
  AudioComponent* RingAudio = nullptr;
  SoundAttenuation* Near = nullptr;
};
