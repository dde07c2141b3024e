// Plays one sound, 2D or at its place in the world.
#include "Framework/AudioComponent.h"

Class* AudioComponent::StaticClass() {
  static Class* C = ClassBuilder<AudioComponent, SceneComponent>("/Script/Engine", "AudioComponent", "Engine").Build();
  return C;
}

AudioComponent::AudioComponent() = default;
AudioComponent::~AudioComponent() = default;
