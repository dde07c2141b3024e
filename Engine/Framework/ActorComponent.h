// The base of every component: owned by one actor, registered with the
// world while the actor is in play, optionally ticking after its owner.
#pragma once

#include <string>
#include <vector>

#include "Core/Object/Class.h"
#include "Framework/TickFunction.h"

class Actor;
class World;

class ActorComponent : public Object {
  CVN_CLASS(ActorComponent, Object)
 public:
  ActorComponent();
  ~ActorComponent() override;

  Actor* GetOwner() const { return Owner; }
  World* GetWorld() const;

  // Adds the component to the world (render, collision, sound ...).
  void RegisterComponent();
  void UnregisterComponent();
  bool IsRegistered() const { return bRegistered; }
  // Unregisters, detaches and destroys the component.
  void DestroyComponent();

  bool IsActive() const { return bIsActive; }
  virtual void Activate(bool reset = false);
  virtual void Deactivate();
  void SetActive(bool active) { active ? Activate() : Deactivate(); }

  virtual void BeginPlay();
  virtual void EndPlay();
  virtual void TickComponent(float deltaTime);
  bool HasBegunPlay() const { return bHasBegunPlay; }

  bool ComponentHasTag(const std::string& tag) const;

  TickFunction PrimaryComponentTick;
  bool bAutoActivate = true;
  std::vector<std::string> ComponentTags;

 protected:
  virtual void OnRegister() {}
  virtual void OnUnregister() {}

 private:
  friend class Actor;
  Actor* Owner = nullptr;
  bool bRegistered = false;
  bool bIsActive = false;
  bool bHasBegunPlay = false;
};
