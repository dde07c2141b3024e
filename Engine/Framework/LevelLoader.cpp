// Level files: {"actors": [{"class": "/Script/Corvellin.CVNSpot", "name": "Mailbox",
//   "location": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//   "tags": ["..."], "hidden": false, "collision": true, "attach": "OtherActor",
//   "properties": {"Id": "mailbox"}, "components": {"Mesh": {"StaticMesh": "/Game/..."}}}]}
#include "Framework/LevelLoader.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "Core/Object/AssetRegistry.h"
#include "Framework/Actor.h"
#include "Framework/ActorComponent.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

namespace {

// Turns a level's JSON text into actors in a world. LoadLevelFile reads the text and LoadLevelText
// parses it, then calls SpawnPlaced for each entry, which spawns the actor and applies its tags,
// properties, component settings and switches in that order. Attachments are collected on the way
// and made in a second pass. Bad content is mostly logged and skipped, so one faulty entry doesn't
// stop the rest of the level from loading.
bool ReadTriple(const nlohmann::json& j, double out[3]) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<double>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

// Sets the properties a level may set on what it places; holder names the placed actor
// (or its component) in warnings. Components and objects the actor holds for itself
// are not the level's to replace.
void SetProperties(Object* target, const nlohmann::json& props, const std::string& where, const std::string& holder) {
  if (!props.is_object()) return;
  for (auto it = props.begin(); it != props.end(); ++it) {
    const Property* p = target->GetClass()->FindProperty(it.key());
    // A property that has no JSON setter is reported just like an unknown name. Here and below, a
    // refused property costs only itself; the loop goes on with the next.
    if (p == nullptr || !p->SetFromJson) {
      Log::Warning("%s: %s has no property '%s'", where.c_str(), target->GetClass()->GetName().c_str(),
                   it.key().c_str());
      continue;
    }
    if (!p->IsEditable()) {
      Log::Warning("%s: %s: '%s' cannot be set by a level; left as it is", where.c_str(), holder.c_str(),
                   it.key().c_str());
      continue;
    }
    if (!p->SetFromJson(target, it.value())) {
      Log::Warning("%s: bad value for %s.%s", where.c_str(), target->GetClass()->GetName().c_str(), it.key().c_str());
    }
  }
}

// A level file sets a profile's name only; its channels and collision switch follow once it is applied.
void ApplyCollisionProfile(PrimitiveComponent* primitive, const std::string& before) {
  // Reapplying a profile sets its channels again, so it is done only when the level changed the
  // name. Otherwise channels the actor had set up for itself would be lost.
  if (primitive == nullptr || primitive->GetCollisionProfileName() == before) return;
  const std::string profile = primitive->GetCollisionProfileName();
  primitive->SetCollisionProfileName(profile);
}

Actor* SpawnPlaced(World& world, const nlohmann::json& entry, const std::string& where) {
  // Presence is checked before each lookup because operator[] on a const json object has undefined
  // behaviour for an absent key.
  if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
    Log::Warning("%s: an actor without a class is skipped", where.c_str());
    return nullptr;
  }
  const std::string className = entry["class"].get<std::string>();
  Class* cls = ClassRegistry::Get().Find(className);
  // The class must be an actor that can be instantiated; the name comes from the file and could be
  // any registered class.
  if (cls == nullptr || !cls->IsChildOf(Actor::StaticClass()) || cls->IsAbstract()) {
    Log::Warning("%s: unknown actor class '%s'", where.c_str(), className.c_str());
    return nullptr;
  }
  // An entry that gives no placement lands at the origin, unrotated and at scale 1.
  double loc[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
  if (entry.contains("location")) ReadTriple(entry["location"], loc);
  if (entry.contains("rotation")) ReadTriple(entry["rotation"], rot);
  if (entry.contains("scale")) ReadTriple(entry["scale"], scale);
  ActorSpawnParameters params;
  // BeginPlay has to wait, since the tags and properties from the file are set only after the
  // spawn.
  params.bDeferBeginPlay = true;
  // A placed actor must appear even where it overlaps something already in the level.
  params.SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::AlwaysSpawn;
  if (entry.contains("name") && entry["name"].is_string()) params.Name = entry["name"].get<std::string>();
  const Transform t(Rotator(rot[0], rot[1], rot[2]), Vector(loc[0], loc[1], loc[2]),
                    Vector(scale[0], scale[1], scale[2]));
  Actor* actor = world.SpawnActor(cls, t, params);
  if (actor == nullptr) return nullptr;

  if (entry.contains("tags") && entry["tags"].is_array()) {
    for (const auto& tag : entry["tags"]) {
      if (tag.is_string()) actor->Tags.push_back(tag.get<std::string>());
    }
  }
  // Set before the components, and before the hidden and collision switches, which therefore have
  // the last word.
  if (entry.contains("properties")) SetProperties(actor, entry["properties"], where, actor->GetName());
  if (entry.contains("components") && entry["components"].is_object()) {
    for (auto it = entry["components"].begin(); it != entry["components"].end(); ++it) {
      ActorComponent* c = actor->FindComponentByName(it.key());
      if (c == nullptr) {
        Log::Warning("%s: %s has no component '%s'", where.c_str(), className.c_str(), it.key().c_str());
        continue;
      }
      // The component is taken out while its values change, so that registering it again works
      // from the new ones. One that wasn't registered stays that way.
      const bool wasRegistered = c->IsRegistered();
      if (wasRegistered) c->UnregisterComponent();
      auto* primitive = dynamic_cast<PrimitiveComponent*>(c);
      // Remembered before the properties are written, because afterwards the old name is gone and
      // a change couldn't be detected.
      const std::string profileBefore = primitive != nullptr ? primitive->GetCollisionProfileName() : std::string();
      SetProperties(c, it.value(), where, actor->GetName() + "." + it.key());
      ApplyCollisionProfile(primitive, profileBefore);
      // Properties are written straight into the component, so its world transform is recomputed
      // before it is registered again.
      if (auto* scene = dynamic_cast<SceneComponent*>(c)) scene->UpdateComponentToWorld();
      if (wasRegistered) c->RegisterComponent();
    }
  }
  // When the key is absent or not a boolean, the actor keeps the state its class gave it; the
  // collision switch follows the same rule.
  if (entry.contains("hidden") && entry["hidden"].is_boolean())
    actor->SetActorHiddenInGame(entry["hidden"].get<bool>());
  if (entry.contains("collision") && entry["collision"].is_boolean()) {
    actor->SetActorEnableCollision(entry["collision"].get<bool>());
  }
  return actor;
}

}  // namespace

std::string LevelLoader::LevelPathToFile(const std::string& levelPath) {
  const std::string base = AssetRegistry::ObjectPathToFileBase(levelPath);
  // Without a base the result stays empty instead of becoming ".json"; LoadLevelFile reports an
  // empty path as a missing file.
  return base.empty() ? std::string() : base + ".json";
}

bool LevelLoader::LoadLevelText(World& world, const std::string& jsonText, const std::string& where) {
  // Exceptions are turned off, so malformed text comes back as a discarded value, which the next
  // check catches.
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("actors") || !doc["actors"].is_array()) {
    Log::Warning("%s is not a level file; the level is empty", where.c_str());
    return false;
  }
  std::vector<std::pair<Actor*, std::string>> attachments;
  for (const auto& entry : doc["actors"]) {
    Actor* actor = SpawnPlaced(world, entry, where);
    // A spawned actor proves that the entry is an object, so the null check must come first.
    if (actor != nullptr && entry.contains("attach") && entry["attach"].is_string()) {
      attachments.emplace_back(actor, entry["attach"].get<std::string>());
    }
  }
  // Attach once every actor exists, keeping where each was placed.
  for (const auto& [child, parentName] : attachments) {
    // The name is looked up in the whole world, so the parent may stand later in the file than the
    // child.
    Actor* parent = world.FindActorByName(parentName);
    // An actor can't be its own parent, and both sides need a root component to be joined. When
    // this fails the child stays where it was placed, unattached.
    if (parent == nullptr || parent == child || parent->GetRootComponent() == nullptr ||
        child->GetRootComponent() == nullptr) {
      Log::Warning("%s: cannot attach %s to '%s'", where.c_str(), child->GetName().c_str(), parentName.c_str());
      continue;
    }
    child->GetRootComponent()->AttachToComponent(parent->GetRootComponent(), AttachmentRule::KeepWorld);
  }
  // True means the text was a level file; single actors or attachments may still have been skipped
  // with a warning.
  return true;
}

bool LevelLoader::LoadLevelFile(World& world, const std::string& filePath) {
  std::string text;
  if (filePath.empty() || !FileHelper::LoadFileToString(text, filePath)) {
    Log::Warning("level file '%s' is missing; the level is empty", filePath.c_str());
    return false;
  }
  return LoadLevelText(world, text, filePath);
}
