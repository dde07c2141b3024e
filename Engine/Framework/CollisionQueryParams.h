// What a collision query skips and which geometry it reads: a tag naming the
// query, complex (triangles) or simple (collision shapes) geometry, and the
// actors and components to ignore.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// Builds the ignore lists that a query carries. Both are plain vectors of raw pointers that the
// struct compares but neither dereferences nor owns. The Add methods keep nulls and duplicates out
// by a linear search before each append, so cost grows with list length; code that pushes into the
// public vectors directly skips that check.
class Actor;
class PrimitiveComponent;

struct CollisionQueryParams {
  CollisionQueryParams() = default;
  explicit CollisionQueryParams(std::string traceTag, bool traceComplex = false, const Actor* ignoreActor = nullptr)
      : TraceTag(std::move(traceTag)), bTraceComplex(traceComplex) {
    // The default null is dropped by AddIgnoredActor, so leaving the argument out gives an empty
    // list.
    AddIgnoredActor(ignoreActor);
  }

  void AddIgnoredActor(const Actor* actor) {
    if (actor != nullptr && !IsIgnored(actor)) IgnoredActors.push_back(actor);
  }
  void AddIgnoredActors(const std::vector<Actor*>& actors) {
    for (const Actor* a : actors) AddIgnoredActor(a);
  }
  void AddIgnoredComponent(const PrimitiveComponent* component) {
    if (component != nullptr && !IsIgnored(component)) IgnoredComponents.push_back(component);
  }
  bool IsIgnored(const Actor* actor) const {
    return std::find(IgnoredActors.begin(), IgnoredActors.end(), actor) != IgnoredActors.end();
  }
  bool IsIgnored(const PrimitiveComponent* component) const {
    return std::find(IgnoredComponents.begin(), IgnoredComponents.end(), component) != IgnoredComponents.end();
  }
  // IgnoredComponents keeps its entries.
  void ClearIgnoredActors() { IgnoredActors.clear(); }

  std::string TraceTag;
  bool bTraceComplex = false;
  std::vector<const Actor*> IgnoredActors;
  std::vector<const PrimitiveComponent*> IgnoredComponents;

  static const CollisionQueryParams DefaultQueryParam;
};

// Defined after the class because the type is incomplete inside its own body; inline lets many
// source files include it.
inline const CollisionQueryParams CollisionQueryParams::DefaultQueryParam{};
