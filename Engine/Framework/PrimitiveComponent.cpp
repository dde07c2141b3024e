// Collision settings and profiles of primitives, and the order in which the
// servers hear of registration, moves and visibility.
#include "Framework/PrimitiveComponent.h"

#include "Core/Misc/Log.h"
#include "Framework/Actor.h"

// Keeps a primitive's collision and drawing settings and passes changes on to its physics and
// render states. Collision setters go through RecreatePhysicsState and drawing setters through
// MarkRenderStateDirty; both do nothing while unregistered, because OnRegister builds the states
// from the settings of that moment. Moves are sent as transforms without a rebuild.
Class* PrimitiveComponent::StaticClass() {
  static Class* C = ClassBuilder<PrimitiveComponent, SceneComponent>("/Script/Engine", "PrimitiveComponent", "Engine")
                        .Prop("CollisionProfileName", &PrimitiveComponent::CollisionProfileName, CPF_Edit)
                        .Prop("bCastShadow", &PrimitiveComponent::bCastShadow, CPF_Edit)
                        .Build();
  return C;
}

// Goes through the setter so that name, object type and responses agree from the start.
PrimitiveComponent::PrimitiveComponent() { SetCollisionProfileName("BlockAllDynamic"); }

PrimitiveComponent::~PrimitiveComponent() = default;

void PrimitiveComponent::SetCollisionEnabled(ECollisionEnabled enabled) {
  // An unchanged value must not cost a rebuild of the body.
  if (CollisionEnabled == enabled) return;
  CollisionEnabled = enabled;
  RecreatePhysicsState();
}

bool PrimitiveComponent::IsCollisionEnabled() const {
  const Actor* owner = GetOwner();
  // The owner's switch overrides the component's own setting, which stays stored for when the
  // actor's collision is turned on again.
  if (owner != nullptr && !owner->GetActorEnableCollision()) return false;
  return CollisionEnabled != ECollisionEnabled::NoCollision;
}

bool PrimitiveComponent::IsQueryCollisionEnabled() const {
  return IsCollisionEnabled() &&
         (CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics);
}

// Works out the whole profile in locals and stores it at the end, so an unknown name leaves all
// settings as they were, and a known one rebuilds the body just once.
void PrimitiveComponent::SetCollisionProfileName(const std::string& profile) {
  using C = ECollisionChannel;
  using R = ECollisionResponse;
  CollisionResponseContainer responses;
  ECollisionEnabled enabled = ECollisionEnabled::QueryAndPhysics;
  C type = C::WorldStatic;
  if (profile == "NoCollision") {
    enabled = ECollisionEnabled::NoCollision;
    responses.SetAll(R::Ignore);
  } else if (profile == "BlockAll") {
    responses.SetAll(R::Block);
  } else if (profile == "BlockAllDynamic") {
    type = C::WorldDynamic;
    responses.SetAll(R::Block);
  } else if (profile == "OverlapAll" || profile == "OverlapAllDynamic") {
    enabled = ECollisionEnabled::QueryOnly;
    // Both overlap profiles share this branch: "OverlapAll" becomes WorldStatic and
    // "OverlapAllDynamic" WorldDynamic, each query-only with every response set to Overlap.
    type = profile == "OverlapAll" ? C::WorldStatic : C::WorldDynamic;
    responses.SetAll(R::Overlap);
  } else if (profile == "Pawn") {
    type = C::Pawn;
    responses.SetAll(R::Block);
    // The exception has to follow SetAll, which would overwrite it. The result blocks on every
    // channel but Visibility.
    responses.Set(C::Visibility, R::Ignore);
  } else if (profile == "InvisibleWall") {
    responses.SetAll(R::Block);
    responses.Set(C::Visibility, R::Ignore);
  } else if (profile == "BlockAllButPawn" || profile == "IgnoreOnlyPawn") {
    responses.SetAll(R::Block);
    responses.Set(C::Pawn, R::Ignore);
  } else {
    Log::Warning("unknown collision profile '%s'", profile.c_str());
    return;
  }
  // The later setters for single values do not change this name, so it tells the last profile
  // applied, not that the settings still match it.
  CollisionProfileName = profile;
  CollisionEnabled = enabled;
  ObjectType = type;
  Responses = responses;
  RecreatePhysicsState();
}

void PrimitiveComponent::SetCollisionObjectType(ECollisionChannel channel) {
  ObjectType = channel;
  RecreatePhysicsState();
}

void PrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel channel, ECollisionResponse response) {
  Responses.Set(channel, response);
  RecreatePhysicsState();
}

void PrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse response) {
  Responses.SetAll(response);
  RecreatePhysicsState();
}

ECollisionResponse PrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel channel) const {
  return Responses.Get(channel);
}

// A body takes its object type and responses when it is added, so a change to them needs the old
// body removed and a new one made. Several setters in a row rebuild it each time; a profile does
// it once.
void PrimitiveComponent::RecreatePhysicsState() {
  if (!IsRegistered()) return;
  DestroyPhysicsState();
  CreatePhysicsState();
}

void PrimitiveComponent::SetCastShadow(bool cast) {
  if (bCastShadow == cast) return;
  bCastShadow = cast;
  MarkRenderStateDirty();
}

void PrimitiveComponent::SetTranslucentSortPriority(int32_t priority) {
  if (TranslucencySortPriority == priority) return;
  TranslucencySortPriority = priority;
  MarkRenderStateDirty();
}

void PrimitiveComponent::MarkRenderStateDirty() {
  // An unregistered component just keeps the new value; registration picks it up.
  if (!IsRegistered()) return;
  DestroyRenderState();
  CreateRenderState();
}

void PrimitiveComponent::OnRegister() {
  // The base registers first, then the render and physics states are made; OnUnregister goes
  // through the same steps in reverse, so both states are gone before the base undoes its part.
  SceneComponent::OnRegister();
  CreateRenderState();
  CreatePhysicsState();
}

void PrimitiveComponent::OnUnregister() {
  DestroyPhysicsState();
  DestroyRenderState();
  SceneComponent::OnUnregister();
}

// Called for moves, so it sends the new transform to both sides instead of recreating their
// states.
void PrimitiveComponent::OnUpdateTransform(TeleportType /*teleport*/) {
  SendRenderTransform();
  SendPhysicsTransform();
}

// Touches the render state alone; hiding a primitive here leaves its collision body in place.
void PrimitiveComponent::OnVisibilityChanged() { MarkRenderStateDirty(); }
