// Shared by the director tests: a level built from a few actors, the game's
// own director and pawn in it, and small helpers to place the player, aim
// the view and step frames.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Core/Math/Rotator.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "TestWorld.h"

namespace DirectorTest {

// A binary fraction, so the clocks add up exactly.
constexpr float kDt = 1.0f / 64.0f;

inline std::string Spot(const std::string& name, double x, double y, double z, const std::string& id,
                        const std::string& prompt, double radius = 130, bool facing = true) {
  return Str::Printf(
      R"({"class": "CVNSpot", "name": "%s", "location": [%g, %g, %g],
          "properties": {"Id": "%s", "Prompt": "%s", "Radius": %g, "bNeedFacing": %s}})",
      name.c_str(), x, y, z, id.c_str(), prompt.c_str(), radius, facing ? "true" : "false");
}

// A flat floor whose top is at z, 2 km wide.
inline std::string Floor(double z) {
  return Str::Printf(
      R"({"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, %g], "scale": [40, 40, 1],
          "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})",
      z - 50);
}

inline std::string Level(std::initializer_list<std::string> actors) {
  std::string out = R"({"actors": [)";
  bool first = true;
  for (const std::string& a : actors) {
    if (!first) out += ",";
    out += a;
    first = false;
  }
  return out + "]}";
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The developer switches act only before the run's first begin-play; the
    // version request never goes out from a test.
    CVNDirector::FirstBeginPlayDone = true;
    CVNDirector::VersionAsked = true;
  }
  // A test world with these switches; files may be written to its Saved folder before Enter.
  TestWorld& MakeWorld(const std::string& commandLine = "-CVNTest") {
    TestWorld::Options options;
    options.CommandLine = commandLine;
    World = std::make_unique<TestWorld>(options);
    return *World;
  }
  void Enter(const std::string& levelPath, const std::string& levelJson, const std::string& options = "") {
    if (!World) MakeWorld();
    World->Load(levelPath, levelJson, options);
    Bind();
  }
  // Finds the current level's director and pawn (again after a level change).
  void Bind() {
    Director = World->Find<CVNDirector>();
    Player = dynamic_cast<CVNPlayer*>(World->GetPawn());
    ASSERT_NE(Director, nullptr);
    ASSERT_NE(Player, nullptr);
  }
  // Leaves the title as a player does, with a click.
  void Arrive() {
    World->Tap("LeftMouseButton", kDt);
    ASSERT_EQ(Director->State, 1);
  }
  // Puts the pawn there, looking along yaw (pitch 0), and lets one frame pass.
  void Place(const Vector& location, double yaw = 0) {
    Player->SetActorLocation(location, false, nullptr, true);
    Player->GetCharacterMovement()->Velocity = Vector();
    Look(yaw);
  }
  void Look(double yaw, double pitch = 0) {
    World->GetPlayerController()->SetControlRotation(Rotator(pitch, yaw, 0));
    World->Step(kDt);
  }
  void Step(int frames = 1) { World->Step(kDt, frames); }
  void Seconds(float s) { World->StepSeconds(s, kDt); }
  bool Queued(const std::string& text) const {
    if (Director->CurrentLine == text) return true;
    for (const LineEntry& e : Director->LineQueue) {
      if (e.Text == text) return true;
    }
    return false;
  }
  int LinesWaiting() const { return static_cast<int>(Director->LineQueue.size()); }
  // Empties the line display, as when all is quiet.
  void Quiet() {
    Director->LineQueue.clear();
    Director->LineStage = 0;
    Director->LineAlpha = 0;
    Director->CurrentLine.clear();
  }

  std::unique_ptr<TestWorld> World;
  CVNDirector* Director = nullptr;
  CVNPlayer* Player = nullptr;
};

}  // namespace DirectorTest
