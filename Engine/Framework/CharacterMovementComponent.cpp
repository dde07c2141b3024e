// Movement modes and settings of characters.
#include "Framework/CharacterMovementComponent.h"

Class* CharacterMovementComponent::StaticClass() {
  static Class* C = ClassBuilder<CharacterMovementComponent, ActorComponent>("/Script/Engine",
                                                                             "CharacterMovementComponent", "Engine")
                        .Build();
  return C;
}

CharacterMovementComponent::CharacterMovementComponent() {
  PrimaryComponentTick.bCanEverTick = true;
}

CharacterMovementComponent::~CharacterMovementComponent() = default;

void CharacterMovementComponent::SetMovementMode(MovementMode mode) {
  Mode = mode;
  if (mode == MovementMode::None) Velocity = Vector();
}
