// A headless game for the fuzz targets of the game's own readers: one engine for the whole
// run, a fresh small level (a floor, the game's director and pawn, the given actors) per
// input, files put in its Saved folder before the level begins to play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/IO/FileHelper.h"
#include "Core/Math/Rotator.h"
#include "Core/Misc/Log.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/PlayerController.h"
#include "TestWorld.h"

namespace GameFuzz {

constexpr float kDt = 1.0f / 30.0f;

inline TestWorld& World() {
  static TestWorld* world = [] {
    Log::SetQuiet(true);
    FileHelper::SetSyncOnSave(false);
    // The developer switches and the version request stay out of the fuzzed runs.
    CVNDirector::FirstBeginPlayDone = true;
    CVNDirector::VersionAsked = true;
    TestWorld::Options options;
    options.CommandLine = "-CVNTest";
    options.bWithGameUserSettings = false;
    return new TestWorld(options);  // lives for the whole run
  }();
  return *world;
}

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Text as a JSON string literal, quotes included.
inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += Str::Printf("\\u%04x", u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Loads a level of a floor and these actors (JSON objects joined by commas); the pawn stands
// on the floor at the origin. Null when the level has no director.
inline CVNDirector* Enter(const std::string& actors = "") {
  TestWorld& world = World();
  std::string level =
      R"({"actors": [{"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, -50], "scale": [40, 40, 1],
          "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})";
  if (!actors.empty()) level += "," + actors;
  world.Load("/Game/Tests/Fuzz", level + "]}");
  CVNDirector* director = world.Find<CVNDirector>();
  if (director == nullptr) return nullptr;
  director->Player = dynamic_cast<CVNPlayer*>(world.GetPawn());
  if (CVNPlayer* player = director->Player.Get()) player->SetActorLocation(Vector(0, 0, 90), false, nullptr, true);
  director->State = 1;
  return director;
}

}  // namespace GameFuzz
