// Actors: components, play, transform and bounds.
#include "Framework/Actor.h"

#include <algorithm>

#include "Framework/ActorComponent.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

// Implements an actor as an owner of components, one of which, the root scene component, supplies
// its transform. AddOwnedComponent fills the list and chooses a root if there is none;
// DispatchBeginPlay later registers the components, starts the actor and then starts its
// components. Transform getters and setters forward to the root, and without one the getters
// return neutral values and the setters change nothing. Bounds are the union of the registered
// primitive components, and the collision cylinder is derived from them.
Class* Actor::StaticClass() {
  static Class* C = ClassBuilder<Actor, Object>("/Script/Engine", "Actor", "Engine")
                        .Prop("Tags", &Actor::Tags, CPF_Edit)
                        .Prop("bHidden", &Actor::bHidden, CPF_Edit)
                        .Build();
  return C;
}

Actor::Actor() = default;

Actor::~Actor() = default;

void Actor::BeginPlay() {}

void Actor::EndPlay() {}

void Actor::Tick(float /*deltaSeconds*/) {}

void Actor::RegisterAllComponents() {
  // Copy: registering may create further components.
  const std::vector<ActorComponent*> components = OwnedComponents;
  // The root is registered first, whatever its place in the list. If it is listed too, the loop
  // calls RegisterComponent on it a second time.
  if (RootComponent != nullptr) RootComponent->RegisterComponent();
  for (ActorComponent* c : components) c->RegisterComponent();
}

void Actor::UnregisterAllComponents() {
  const std::vector<ActorComponent*> components = OwnedComponents;
  // Runs backwards over a copy, so components added later are unregistered before those added
  // earlier, and changes to the list cannot disturb the loop.
  for (auto it = components.rbegin(); it != components.rend(); ++it) (*it)->UnregisterComponent();
}

void Actor::DispatchBeginPlay() {
  if (bActorHasBegunPlay || !IsValidObject()) return;
  RegisterAllComponents();
  // Set before BeginPlay, so a nested call to DispatchBeginPlay returns at once instead of
  // starting the actor twice.
  bActorHasBegunPlay = true;
  BeginPlay();
  // Copied only after BeginPlay, so components added there are included.
  const std::vector<ActorComponent*> components = OwnedComponents;
  for (ActorComponent* c : components) {
    // Checked right before each call, because the BeginPlay of the actor or of an earlier
    // component may have destroyed, unregistered or already started this one.
    if (c->IsValidObject() && c->IsRegistered() && !c->HasBegunPlay()) c->BeginPlay();
  }
}

bool Actor::Destroy() {
  // Destruction is the world's task, so an actor that is in no world reports false.
  if (OwningWorld == nullptr) return false;
  return OwningWorld->DestroyActor(this);
}

bool Actor::ActorHasTag(const std::string& tag) const { return std::find(Tags.begin(), Tags.end(), tag) != Tags.end(); }

void Actor::SetActorHiddenInGame(bool hidden) {
  if (bHidden == hidden) return;
  bHidden = hidden;
  for (ActorComponent* c : OwnedComponents) {
    if (auto* p = dynamic_cast<PrimitiveComponent*>(c)) p->MarkRenderStateDirty();
  }
}

void Actor::SetActorEnableCollision(bool enable) {
  if (bActorEnableCollision == enable) return;
  // Stored before the loop, so anything the rebuild reads from the actor is already the new value.
  // The early return above spares the rebuild when nothing changes.
  bActorEnableCollision = enable;
  for (ActorComponent* c : OwnedComponents) {
    if (auto* p = dynamic_cast<PrimitiveComponent*>(c)) p->RecreatePhysicsState();
  }
}

void Actor::AddOwnedComponent(ActorComponent* component) {
  if (component == nullptr) return;
  component->Owner = this;
  // Adding a component again refreshes its Owner but does not list it twice.
  if (std::find(OwnedComponents.begin(), OwnedComponents.end(), component) == OwnedComponents.end()) {
    OwnedComponents.push_back(component);
  }
  // The first scene component becomes the root; later ones do not replace it.
  if (RootComponent == nullptr) {
    if (auto* scene = dynamic_cast<SceneComponent*>(component)) RootComponent = scene;
  }
}

// The component must not be null. It leaves the list and the root slot before it is marked and
// released, so the actor no longer points to it by then. No other scene component is promoted to
// root.
void Actor::RemoveOwnedComponent(ActorComponent* component) {
  OwnedComponents.erase(std::remove(OwnedComponents.begin(), OwnedComponents.end(), component), OwnedComponents.end());
  if (component == RootComponent) RootComponent = nullptr;
  component->MarkPendingKill();
  ReleaseSubobject(component);
}

ActorComponent* Actor::GetComponentByClass(const Class* cls) const {
  // With several matches, the one added first wins.
  for (ActorComponent* c : OwnedComponents) {
    if (c->IsA(cls)) return c;
  }
  return nullptr;
}

ActorComponent* Actor::FindComponentByName(const std::string& name) const {
  for (ActorComponent* c : OwnedComponents) {
    if (c->GetName() == name) return c;
  }
  return nullptr;
}

void Actor::SetRootComponent(SceneComponent* root) {
  // The former root stays in OwnedComponents, and passing null only clears the root. Setting it
  // before AddOwnedComponent also keeps that method from choosing one itself.
  RootComponent = root;
  if (root != nullptr) AddOwnedComponent(root);
}

Vector Actor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : Vector(); }
Rotator Actor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : Rotator(); }
Quat Actor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : Quat::Identity; }
Vector Actor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : Vector(1, 1, 1); }
Transform Actor::GetActorTransform() const {
  return RootComponent ? RootComponent->GetComponentTransform() : Transform::Identity;
}
Vector Actor::GetActorForwardVector() const { return GetActorQuat().GetForwardVector(); }
Vector Actor::GetActorRightVector() const { return GetActorQuat().GetRightVector(); }
Vector Actor::GetActorUpVector() const { return GetActorQuat().GetUpVector(); }

bool Actor::SetActorLocation(const Vector& location, bool /*sweep*/, HitResult* /*hit*/, bool teleport) {
  // A NaN is refused here, before it can reach the root's transform.
  if (RootComponent == nullptr || location.ContainsNaN()) return false;
  RootComponent->SetWorldLocation(location, teleport ? TeleportType::TeleportPhysics : TeleportType::None);
  return true;
}

bool Actor::SetActorRotation(const Rotator& rotation) {
  if (RootComponent == nullptr) return false;
  RootComponent->SetWorldRotation(rotation);
  return true;
}

bool Actor::SetActorLocationAndRotation(const Vector& location, const Rotator& rotation) {
  // A NaN in the location rejects the whole call, so the rotation is not applied either.
  if (RootComponent == nullptr || location.ContainsNaN()) return false;
  RootComponent->SetWorldLocationAndRotation(location, rotation);
  return true;
}

void Actor::SetActorTransform(const Transform& t) {
  if (RootComponent != nullptr) RootComponent->SetWorldTransform(t);
}

void Actor::SetActorScale3D(const Vector& scale) {
  if (RootComponent != nullptr) RootComponent->SetWorldScale3D(scale);
}

// Goes through SetActorLocation, so a NaN in delta, or a missing root, leaves the actor where it
// is.
void Actor::AddActorWorldOffset(const Vector& delta) { SetActorLocation(GetActorLocation() + delta); }

Box Actor::GetComponentsBoundingBox(bool onlyColliding) const {
  Box box;
  for (ActorComponent* c : OwnedComponents) {
    auto* p = dynamic_cast<PrimitiveComponent*>(c);
    if (p == nullptr || !p->IsRegistered()) continue;
    if (onlyColliding && !p->IsCollisionEnabled()) continue;
    const Box b = p->GetBounds();
    // Invalid bounds are skipped so they cannot distort the union. If nothing contributes, the
    // caller has to test IsValid on the result.
    if (b.IsValid) box += b;
  }
  return box;
}

void Actor::GetActorBounds(bool onlyCollidingComponents, Vector& origin, Vector& boxExtent) const {
  const Box box = GetComponentsBoundingBox(onlyCollidingComponents);
  if (box.IsValid) {
    origin = box.GetCenter();
    boxExtent = box.GetExtent();
  } else {
    // Without any usable bounds the actor shrinks to a point at its own location.
    origin = GetActorLocation();
    boxExtent = Vector();
  }
}

void Actor::GetSimpleCollisionCylinder(float& radius, float& halfHeight) const {
  Vector origin, extent;
  GetActorBounds(true, origin, extent);
  // The radius reaches the corner of the box, not just its side: half extents of 3, 4 and 10 give
  // radius 5 and half height 10. Without colliding components both are 0.
  radius = static_cast<float>(extent.Size2D());
  halfHeight = static_cast<float>(extent.Z);
}

Vector Actor::GetVelocity() const { return Vector(); }
