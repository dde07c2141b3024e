// Something placed in or spawned into a world: a tree of components under a
// root, tags, a hidden flag, a collision switch and a per-frame tick.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Core/Object/Class.h"
#include "Framework/TickFunction.h"

class ActorComponent;
class SceneComponent;
class World;
struct HitResult;

class Actor : public Object {
  CVN_CLASS(Actor, Object)
 public:
  Actor();
  ~Actor() override;

  World* GetWorld() const { return OwningWorld; }

  // Play.
  virtual void BeginPlay();
  virtual void EndPlay();
  virtual void Tick(float deltaSeconds);
  bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
  // Called by the world: registers components, then runs BeginPlay once.
  void DispatchBeginPlay();
  void RegisterAllComponents();
  void UnregisterAllComponents();
  // Removes the actor from its world at the end of the frame.
  bool Destroy();
  bool IsPendingKillPending() const { return !IsValidObject(); }

  // Tags.
  bool ActorHasTag(const std::string& tag) const;
  std::vector<std::string> Tags;

  // Visibility and collision.
  void SetActorHiddenInGame(bool hidden);
  bool IsHidden() const { return bHidden; }
  void SetActorEnableCollision(bool enable);
  bool GetActorEnableCollision() const { return bActorEnableCollision; }

  // Components.
  template <class T>
  T* CreateDefaultSubobject(const std::string& name) {
    T* c = NewObject<T>(this, nullptr, name);
    AddOwnedComponent(c);
    return c;
  }
  void AddOwnedComponent(ActorComponent* component);
  void RemoveOwnedComponent(ActorComponent* component);
  const std::vector<ActorComponent*>& GetComponents() const { return OwnedComponents; }
  void GetComponents(std::vector<ActorComponent*>& out) const { out = OwnedComponents; }
  ActorComponent* GetComponentByClass(const Class* cls) const;
  template <class T>
  T* GetComponentByClass() const {
    return static_cast<T*>(GetComponentByClass(T::StaticClass()));
  }
  template <class T>
  std::vector<T*> GetComponentsByClass() const {
    std::vector<T*> out;
    for (ActorComponent* c : OwnedComponents) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  ActorComponent* FindComponentByName(const std::string& name) const;
  SceneComponent* GetRootComponent() const { return RootComponent; }
  void SetRootComponent(SceneComponent* root);

  // Transform (of the root component).
  Vector GetActorLocation() const;
  Rotator GetActorRotation() const;
  Quat GetActorQuat() const;
  Vector GetActorScale3D() const;
  Transform GetActorTransform() const;
  Vector GetActorForwardVector() const;
  Vector GetActorRightVector() const;
  Vector GetActorUpVector() const;
  bool SetActorLocation(const Vector& location, bool sweep = false, HitResult* hit = nullptr, bool teleport = false);
  // The script-facing form of SetActorLocation.
  bool K2_SetActorLocation(const Vector& location, bool sweep, HitResult* hit, bool teleport) {
    return SetActorLocation(location, sweep, hit, teleport);
  }
  bool SetActorRotation(const Rotator& rotation);
  bool SetActorLocationAndRotation(const Vector& location, const Rotator& rotation);
  void SetActorTransform(const Transform& t);
  void SetActorScale3D(const Vector& scale);
  void AddActorWorldOffset(const Vector& delta);

  // Bounds of the primitives (only the colliding ones when asked).
  Box GetComponentsBoundingBox(bool onlyColliding = false) const;
  void GetActorBounds(bool onlyCollidingComponents, Vector& origin, Vector& boxExtent) const;
  virtual void GetSimpleCollisionCylinder(float& radius, float& halfHeight) const;
  virtual Vector GetVelocity() const;

  TickFunction PrimaryActorTick;

 protected:
  SceneComponent* RootComponent = nullptr;

 private:
  friend class World;
  World* OwningWorld = nullptr;
  std::vector<ActorComponent*> OwnedComponents;
  bool bHidden = false;
  bool bActorEnableCollision = true;
  bool bActorHasBegunPlay = false;
};
