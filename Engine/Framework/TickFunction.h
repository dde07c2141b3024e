// Per-frame tick settings of actors and components.
#pragma once

// Groups run in this order every frame; the HUD draws after all of them.
enum class TickingGroup { PrePhysics, DuringPhysics, PostPhysics, PostUpdateWork };

struct TickFunction {
  bool bCanEverTick = false;
  bool bStartWithTickEnabled = true;
  bool bTickEvenWhenPaused = false;
  TickingGroup TickGroup = TickingGroup::PrePhysics;
  bool bEnabled = true;

  void SetTickFunctionEnable(bool enable) { bEnabled = enable; }
  bool IsTickFunctionEnabled() const { return bCanEverTick && bEnabled; }
};
