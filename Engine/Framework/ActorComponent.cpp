// Component registration, activation and tick defaults.
#include "Framework/ActorComponent.h"

#include "Framework/Actor.h"

// Tracks whether a component is registered, active and in play. Registration needs an owner that
// is already in a world; it runs the register hook, then auto-activation, then BeginPlay if the
// owner is already playing. Destruction ends play first, then unregisters, and only then leaves
// the owner's list.
Class* ActorComponent::StaticClass() {
  static Class* C = ClassBuilder<ActorComponent, Object>("/Script/Engine", "ActorComponent", "Engine").Build();
  return C;
}

ActorComponent::ActorComponent() = default;

ActorComponent::~ActorComponent() = default;

World* ActorComponent::GetWorld() const { return Owner != nullptr ? Owner->GetWorld() : nullptr; }

void ActorComponent::RegisterComponent() {
  if (bRegistered || Owner == nullptr || Owner->GetWorld() == nullptr) return;
  // Set before the hooks run, so a nested RegisterComponent call from OnRegister or Activate
  // returns at once instead of registering twice.
  bRegistered = true;
  OnRegister();
  if (bAutoActivate && !bIsActive) Activate();
  if (Owner->HasActorBegunPlay() && !bHasBegunPlay) BeginPlay();
}

void ActorComponent::UnregisterComponent() {
  if (!bRegistered) return;
  OnUnregister();
  bRegistered = false;
}

void ActorComponent::DestroyComponent() {
  if (!IsValidObject()) return;
  if (bHasBegunPlay) EndPlay();
  UnregisterComponent();
  if (Owner != nullptr) Owner->RemoveOwnedComponent(this);
}

void ActorComponent::Activate(bool /*reset*/) { bIsActive = true; }

void ActorComponent::Deactivate() { bIsActive = false; }

void ActorComponent::BeginPlay() { bHasBegunPlay = true; }

void ActorComponent::EndPlay() { bHasBegunPlay = false; }

void ActorComponent::TickComponent(float /*deltaTime*/) {}

bool ActorComponent::ComponentHasTag(const std::string& tag) const {
  for (const auto& t : ComponentTags) {
    if (t == tag) return true;
  }
  return false;
}
