// Plays one sound, 2D or at its place in the world.
#pragma once

#include "Framework/SceneComponent.h"

class AudioComponent : public SceneComponent {
  CVN_CLASS(AudioComponent, SceneComponent)
 public:
  AudioComponent();
  ~AudioComponent() override;
};
