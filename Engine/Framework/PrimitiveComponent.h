// A scene component that can be seen or collided with: its collision
// settings and materials, and the hooks through which the renderer and the
// collision world follow it.
#pragma once

#include <string>
#include <vector>

#include "Framework/SceneComponent.h"
#include "Physics/CollisionGeometry.h"
#include "Physics/CollisionTypes.h"

class MaterialInterface;
class MaterialInstanceDynamic;
struct RenderPrimitive;

class PrimitiveComponent : public SceneComponent {
  CVN_CLASS(PrimitiveComponent, SceneComponent)
 public:
  PrimitiveComponent();
  ~PrimitiveComponent() override;

  // Collision.
  void SetCollisionEnabled(ECollisionEnabled enabled);
  ECollisionEnabled GetCollisionEnabled() const { return CollisionEnabled; }
  // Honours the owner's collision switch too.
  bool IsCollisionEnabled() const;
  bool IsQueryCollisionEnabled() const;
  // "NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAll", "OverlapAllDynamic",
  // "Pawn", "BlockVisibility"? unknown names are ignored with a warning.
  void SetCollisionProfileName(const std::string& profile);
  const std::string& GetCollisionProfileName() const { return CollisionProfileName; }
  void SetCollisionObjectType(ECollisionChannel channel);
  ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
  void SetCollisionResponseToChannel(ECollisionChannel channel, ECollisionResponse response);
  void SetCollisionResponseToAllChannels(ECollisionResponse response);
  ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel channel) const;
  // The shapes this primitive offers to the collision world; false for none.
  virtual bool GetCollisionGeometry(CollisionGeometry& /*out*/) const { return false; }
  // What this primitive puts in the render scene; false for nothing.
  virtual bool GetRenderPrimitive(RenderPrimitive& /*out*/) const { return false; }
  // Asks the collision world to read the geometry and settings again.
  void RecreatePhysicsState();

  // Materials (implemented by the renderer glue).
  virtual int32_t GetNumMaterials() const;
  virtual MaterialInterface* GetMaterial(int32_t index) const;
  virtual void SetMaterial(int32_t index, MaterialInterface* material);
  MaterialInstanceDynamic* CreateDynamicMaterialInstance(int32_t index, MaterialInterface* source = nullptr);
  MaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32_t index);

  // Rendering flags.
  void SetCastShadow(bool cast);
  void SetTranslucentSortPriority(int32_t priority);
  void MarkRenderStateDirty();

  bool bCastShadow = true;
  int32_t TranslucencySortPriority = 0;
  // Which kinds of indirect and captured light a primitive takes part in. This renderer has
  // none of them; the flags are kept so game code can say what it wants.
  bool bVisibleInReflectionCaptures = true;
  bool bVisibleInRealTimeSkyCaptures = true;
  bool bVisibleInRayTracing = true;
  bool bAffectDynamicIndirectLighting = true;
  bool bAffectDistanceFieldLighting = true;
  std::vector<MaterialInterface*> OverrideMaterials;

  // Handles held by the servers that follow this primitive.
  uint32_t RenderHandle = 0;
  uint32_t PhysicsHandle = 0;

 protected:
  void OnRegister() override;
  void OnUnregister() override;
  void OnUpdateTransform(TeleportType teleport) override;
  void OnVisibilityChanged() override;

  // Render and collision state; the default forms are in the glue of each server.
  virtual void CreateRenderState();
  virtual void DestroyRenderState();
  virtual void SendRenderTransform();
  virtual void CreatePhysicsState();
  virtual void DestroyPhysicsState();
  virtual void SendPhysicsTransform();

 private:
  ECollisionEnabled CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
  std::string CollisionProfileName = "BlockAllDynamic";
  ECollisionChannel ObjectType = ECollisionChannel::WorldDynamic;
  CollisionResponseContainer Responses;
};
