// Transforms, attachment and visibility of scene components.
#include "Framework/SceneComponent.h"

#include <algorithm>

#include "Framework/Actor.h"

namespace {

// The transform that, applied under parent, gives world.
Transform RelativeTo(const Transform& world, const Transform& parent) { return world * parent.Inverse(); }

}  // namespace

Class* SceneComponent::StaticClass() {
  static Class* C = ClassBuilder<SceneComponent, ActorComponent>("/Script/Engine", "SceneComponent", "Engine")
                        .Prop("RelativeLocation", &SceneComponent::RelativeLocation, CPF_Edit)
                        .Prop("RelativeScale3D", &SceneComponent::RelativeScale3D, CPF_Edit)
                        .Build();
  return C;
}

SceneComponent::SceneComponent() = default;

// Unlinks in both directions so no pointer to this component stays in the tree. Children are not
// deleted: they become roots and keep their last world transform until something updates them.
SceneComponent::~SceneComponent() {
  if (AttachParent != nullptr) {
    auto& siblings = AttachParent->AttachChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (SceneComponent* child : AttachChildren) child->AttachParent = nullptr;
}

// Relative values are kept and read under the new parent: a relative x of 10 under an unrotated,
// unscaled parent at 100 gives a world x of 110. A null parent just detaches. The parent must not
// be a descendant of this component, as only self-parenting is checked here.
void SceneComponent::SetupAttachment(SceneComponent* parent, const std::string& socket) {
  if (parent == this || parent == AttachParent) return;
  if (AttachParent != nullptr) DetachFromComponent(AttachmentRule::KeepRelative);
  AttachParent = parent;
  AttachSocket = socket;
  if (parent != nullptr) parent->AttachChildren.push_back(this);
  UpdateComponentToWorld();
}

bool SceneComponent::AttachToComponent(SceneComponent* parent, AttachmentRule rule) {
  if (parent == nullptr || parent == this) return false;
  // Walks from the new parent to the root. If B hangs under A, attaching A to B meets A on the way
  // up and is refused; a loop would make PropagateTransform recurse without end.
  for (SceneComponent* p = parent; p != nullptr; p = p->AttachParent) {
    if (p == this) return false;  // would make a loop
  }
  const Transform world = ComponentToWorld;
  if (AttachParent != nullptr) {
    auto& siblings = AttachParent->AttachChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  AttachParent = parent;
  parent->AttachChildren.push_back(this);
  // KeepWorld solves for the relative transform: world x 110 under a plain parent at 100 becomes
  // relative 10. KeepRelative leaves the relative values alone, so the component may jump.
  if (rule == AttachmentRule::KeepWorld) {
    SetRelativeTransform(RelativeTo(world, parent->GetComponentTransform()));
  } else if (rule == AttachmentRule::SnapToTarget) {
    SetRelativeTransform(Transform::Identity);
  } else {
    UpdateComponentToWorld();
  }
  return true;
}

void SceneComponent::DetachFromComponent(AttachmentRule rule) {
  if (AttachParent == nullptr) return;
  const Transform world = ComponentToWorld;
  auto& siblings = AttachParent->AttachChildren;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  AttachParent = nullptr;
  // Without a parent, relative and world are the same, so keeping the place means storing the
  // world transform as relative. Other rules keep the relative values: a component at 110 with
  // relative 10 moves to 10.
  if (rule == AttachmentRule::KeepWorld) {
    SetRelativeTransform(world);
  } else {
    UpdateComponentToWorld();
  }
}

Transform SceneComponent::GetRelativeTransform() const {
  return Transform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

void SceneComponent::SetRelativeLocation(const Vector& location) {
  RelativeLocation = location;
  UpdateComponentToWorld();
}

void SceneComponent::SetRelativeRotation(const Rotator& rotation) {
  RelativeRotation = rotation;
  UpdateComponentToWorld();
}

void SceneComponent::SetRelativeLocationAndRotation(const Vector& location, const Rotator& rotation) {
  RelativeLocation = location;
  RelativeRotation = rotation;
  UpdateComponentToWorld();
}

void SceneComponent::SetRelativeScale3D(const Vector& scale) {
  RelativeScale3D = scale;
  UpdateComponentToWorld();
}

void SceneComponent::SetRelativeTransform(const Transform& t) {
  RelativeLocation = t.GetLocation();
  RelativeRotation = t.Rotator();
  RelativeScale3D = t.GetScale3D();
  UpdateComponentToWorld();
}

void SceneComponent::AddRelativeRotation(const Rotator& delta) { SetRelativeRotation(RelativeRotation + delta); }

// Composes quaternions with delta on the right, turning about the component's own current axes,
// where AddRelativeRotation adds the rotators instead.
void SceneComponent::AddLocalRotation(const Rotator& delta) {
  const Quat q = RelativeRotation.Quaternion() * delta.Quaternion();
  SetRelativeRotation(q.Rotator());
}

Vector SceneComponent::GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
Vector SceneComponent::GetRightVector() const { return ComponentToWorld.GetRotation().GetRightVector(); }
Vector SceneComponent::GetUpVector() const { return ComponentToWorld.GetRotation().GetUpVector(); }

// The world setters end here. It works back to the relative values, so that a later
// UpdateComponentToWorld arrives at the same place.
void SceneComponent::SetWorldTransformInternal(const Transform& world, TeleportType teleport) {
  Transform relative = world;
  if (AttachParent != nullptr) relative = RelativeTo(world, AttachParent->GetComponentTransform());
  // Parts flagged absolute hold world values in the Relative fields. With a plain parent at 100
  // and a world x of 130, the field becomes 30, or 130 when bAbsoluteLocation is set.
  if (!bAbsoluteLocation)
    RelativeLocation = relative.GetLocation();
  else
    RelativeLocation = world.GetLocation();
  if (!bAbsoluteRotation)
    RelativeRotation = relative.Rotator();
  else
    RelativeRotation = world.Rotator();
  if (!bAbsoluteScale)
    RelativeScale3D = relative.GetScale3D();
  else
    RelativeScale3D = world.GetScale3D();
  // Must be set before propagating, since the children read it as their parent transform.
  ComponentToWorld = world;
  PropagateTransform(teleport);
}

// Starts from the current world transform and replaces one part, so rotation and scale are kept;
// the other world setters follow the same pattern.
void SceneComponent::SetWorldLocation(const Vector& location, TeleportType teleport) {
  Transform t = ComponentToWorld;
  t.SetLocation(location);
  SetWorldTransformInternal(t, teleport);
}

void SceneComponent::SetWorldRotation(const Rotator& rotation) { SetWorldRotation(rotation.Quaternion()); }

void SceneComponent::SetWorldRotation(const Quat& rotation) {
  Transform t = ComponentToWorld;
  t.SetRotation(rotation);
  SetWorldTransformInternal(t, TeleportType::None);
}

void SceneComponent::SetWorldLocationAndRotation(const Vector& location, const Rotator& rotation) {
  Transform t = ComponentToWorld;
  t.SetLocation(location);
  t.SetRotation(rotation.Quaternion());
  SetWorldTransformInternal(t, TeleportType::None);
}

void SceneComponent::SetWorldScale3D(const Vector& scale) {
  Transform t = ComponentToWorld;
  t.SetScale3D(scale);
  SetWorldTransformInternal(t, TeleportType::None);
}

void SceneComponent::SetWorldTransform(const Transform& t) { SetWorldTransformInternal(t, TeleportType::None); }

void SceneComponent::AddWorldOffset(const Vector& delta) { SetWorldLocation(GetComponentLocation() + delta); }

void SceneComponent::UpdateComponentToWorld() {
  Transform relative = GetRelativeTransform();
  if (AttachParent == nullptr) {
    ComponentToWorld = relative;
  } else {
    const Transform& parent = AttachParent->GetComponentTransform();
    Transform world = relative * parent;
    // Absolute parts overwrite the combined result, so the parent's movement does not affect them.
    if (bAbsoluteLocation) world.SetLocation(RelativeLocation);
    if (bAbsoluteRotation) world.SetRotation(RelativeRotation.Quaternion());
    if (bAbsoluteScale) world.SetScale3D(RelativeScale3D);
    ComponentToWorld = world;
  }
  PropagateTransform(TeleportType::None);
}

// Notifies this component before its children, and goes on to them even when it is unregistered.
// Children recompute with TeleportType::None, so the teleport kind reaches only the component that
// was moved.
void SceneComponent::PropagateTransform(TeleportType teleport) {
  if (IsRegistered()) OnUpdateTransform(teleport);
  for (SceneComponent* child : AttachChildren) child->UpdateComponentToWorld();
}

void SceneComponent::SetVisibility(bool visible, bool propagateToChildren) {
  if (bVisible != visible) {
    bVisible = visible;
    if (IsRegistered()) OnVisibilityChanged();
  }
  // Runs even when this component's own flag did not change, which brings children with a
  // different flag into line.
  if (propagateToChildren) {
    for (SceneComponent* child : AttachChildren) child->SetVisibility(visible, true);
  }
}

// A flag separate from bVisible: clearing one does not undo the other, and IsVisible needs both to
// allow showing.
void SceneComponent::SetHiddenInGame(bool hidden, bool propagateToChildren) {
  if (bHiddenInGame != hidden) {
    bHiddenInGame = hidden;
    if (IsRegistered()) OnVisibilityChanged();
  }
  if (propagateToChildren) {
    for (SceneComponent* child : AttachChildren) child->SetHiddenInGame(hidden, true);
  }
}

// The attach parent is not consulted, so hiding a parent without propagation leaves its children
// visible.
bool SceneComponent::IsVisible() const {
  if (!bVisible || bHiddenInGame) return false;
  const Actor* owner = GetOwner();
  return owner == nullptr || !owner->IsHidden();
}

Box SceneComponent::GetBounds() const {
  const Vector p = GetComponentLocation();
  return Box(p, p);
}

// Picks up relative values written straight into the fields, which no setter has carried into the
// world transform.
void SceneComponent::OnRegister() { UpdateComponentToWorld(); }

void SceneComponent::OnUnregister() {}
