// A component with a transform, attached into its actor's tree. The world
// transform follows the parent at once whenever either moves.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Framework/ActorComponent.h"

enum class AttachmentRule { KeepRelative, KeepWorld, SnapToTarget };

enum class TeleportType { None, TeleportPhysics };

class SceneComponent : public ActorComponent {
  CVN_CLASS(SceneComponent, ActorComponent)
 public:
  SceneComponent();
  ~SceneComponent() override;

  // Attachment. SetupAttachment is for constructors (before registration).
  void SetupAttachment(SceneComponent* parent, const std::string& socket = "");
  bool AttachToComponent(SceneComponent* parent, AttachmentRule rule);
  void DetachFromComponent(AttachmentRule rule = AttachmentRule::KeepWorld);
  SceneComponent* GetAttachParent() const { return AttachParent; }
  const std::vector<SceneComponent*>& GetAttachChildren() const { return AttachChildren; }

  // Relative (to the parent) transform.
  const Vector& GetRelativeLocation() const { return RelativeLocation; }
  const Rotator& GetRelativeRotation() const { return RelativeRotation; }
  const Vector& GetRelativeScale3D() const { return RelativeScale3D; }
  Transform GetRelativeTransform() const;
  void SetRelativeLocation(const Vector& location);
  void SetRelativeRotation(const Rotator& rotation);
  void SetRelativeLocationAndRotation(const Vector& location, const Rotator& rotation);
  void SetRelativeScale3D(const Vector& scale);
  void SetRelativeTransform(const Transform& t);
  void AddRelativeRotation(const Rotator& delta);
  void AddLocalRotation(const Rotator& delta);

  // World transform.
  const Transform& GetComponentTransform() const { return ComponentToWorld; }
  Vector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
  Rotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
  Quat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
  Vector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
  Vector GetForwardVector() const;
  Vector GetRightVector() const;
  Vector GetUpVector() const;
  void SetWorldLocation(const Vector& location, TeleportType teleport = TeleportType::None);
  void SetWorldRotation(const Rotator& rotation);
  void SetWorldRotation(const Quat& rotation);
  void SetWorldLocationAndRotation(const Vector& location, const Rotator& rotation);
  void SetWorldScale3D(const Vector& scale);
  void SetWorldTransform(const Transform& t);
  void AddWorldOffset(const Vector& delta);

  // Visibility: visible flag (propagates on request) and the owner's hidden flag.
  void SetVisibility(bool visible, bool propagateToChildren = false);
  bool GetVisibleFlag() const { return bVisible; }
  void SetHiddenInGame(bool hidden, bool propagateToChildren = false);
  bool IsHiddenInGame() const { return bHiddenInGame; }
  // Visible flag set, not hidden in game, and the owning actor not hidden.
  bool IsVisible() const;

  // World-space bounds; a point for plain scene components.
  virtual Box GetBounds() const;

  // Recomputes the world transform from the parent's and notifies.
  void UpdateComponentToWorld();

  bool bAbsoluteLocation = false;
  bool bAbsoluteRotation = false;
  bool bAbsoluteScale = false;

 protected:
  // The world transform changed (moved, or a parent moved).
  virtual void OnUpdateTransform(TeleportType /*teleport*/) {}
  // Visibility or hidden-in-game changed.
  virtual void OnVisibilityChanged() {}
  void OnRegister() override;
  void OnUnregister() override;
  void PropagateTransform(TeleportType teleport);

  Vector RelativeLocation;
  Rotator RelativeRotation;
  Vector RelativeScale3D{1, 1, 1};
  Transform ComponentToWorld;

 private:
  void SetWorldTransformInternal(const Transform& world, TeleportType teleport);

  SceneComponent* AttachParent = nullptr;
  std::string AttachSocket;
  std::vector<SceneComponent*> AttachChildren;
  bool bVisible = true;
  bool bHiddenInGame = false;
};
