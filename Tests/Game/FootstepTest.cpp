// Footsteps: the surface named from the ground mesh's asset name, the step
// sound the soundscape plays for it, footprints pressed into sand, and the
// silence of wading.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Core/Object/AssetRegistry.h"
#include "Corvellin/CVNSoundscape.h"
#include "DirectorTestSupport.h"
#include "Framework/AudioMixerBlueprintLibrary.h"
#include "Framework/DecalComponent.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"
#include "Render/RenderAssets.h"
#include "Render/StaticMesh.h"

namespace {

using namespace DirectorTest;

// The checks read two traces of a step: the mixer's history of requested voices and the decal
// actors in the level. EnterOn must run first, since it sets Scape and turns the history on.
class FootstepTest : public Fixture {
 protected:
  // A level whose floor is a box mesh registered under this asset name, with a soundscape that has one step
  // sound for each surface.
  void EnterOn(const std::string& meshName) {
    const std::string path = "/Game/Tests/Ground/" + meshName;
    // The registry is filled before Enter, because the level refers to the mesh by this path,
    // whose last part is the name that decides the surface.
    AssetRegistry::Get().Add(path, RenderAssets::MakeShape("Cube"));
    const std::string floor = Str::Printf(
        R"({"class": "StaticMeshActor", "name": "Ground", "location": [0, 0, -50], "scale": [40, 40, 1],
            "components": {"StaticMeshComponent": {"StaticMesh": "%s"}}})",
        path.c_str());
    Enter("/Game/Tests/Steps", Level({floor, R"({"class": "CVNSoundscape", "name": "Soundscape"})"}));
    Scape = World->Find<CVNSoundscape>();
    ASSERT_NE(Scape, nullptr);
    for (const char* name : {"Grass", "Wood", "Stone"}) {
      // Each list gets one wave named after its surface, so the sound's name tells which list it
      // came from, whatever the soundscape picks.
      auto* wave = NewObject<SoundWave>(Scape, nullptr, name);
      wave->SetSamples(std::vector<float>(2205, 0.1f), 22050);
      (name[0] == 'G' ? Scape->StepsGrass : name[0] == 'W' ? Scape->StepsWood : Scape->StepsStone) = {wave};
    }
    Arrive();
    Place(Vector(0, 0, 92), 30);
    Mixer().bKeepHistory = true;
    // Cleared last, so that sounds from arriving or from an earlier case do not count.
    Mixer().History.clear();
  }
  AudioMixer& Mixer() { return World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer(); }
  // The surfaces of the steps the mixer was asked to play, in order.
  std::vector<std::string> StepsHeard() const {
    std::vector<std::string> out;
    for (const VoiceSettings& v : World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer().History) {
      if (v.Sound != nullptr) out.push_back(Str::ToLower(v.Sound->GetName()));
    }
    return out;
  }
  std::vector<const DecalComponent*> Footprints() const {
    std::vector<const DecalComponent*> out;
    for (const Actor* actor : World->GetWorld()->GetActors()) {
      if (actor == nullptr) continue;
      // A footprint is known by its root component being a decal; these tests place no decal
      // actors of their own.
      if (const auto* decal = dynamic_cast<const DecalComponent*>(actor->GetRootComponent())) out.push_back(decal);
    }
    return out;
  }
  CVNSoundscape* Scape = nullptr;
};

TEST_F(FootstepTest, TheGroundMeshNamesTheSurfaceStoneFirstThenHouseThenSand) {
  struct Case {
    const char* Mesh;
    const char* Heard;
    bool Prints;
  };
  // Stone and sand count anywhere in the name and in any case, house only at its start: Old_House_
  // sounds like grass. House_Sand gives wood and no print, so house also wins over sand.
  const Case cases[] = {
      {"House_Stone", "stone", false},    {"house_boards", "wood", false}, {"Old_House_", "grass", false},
      {"Sand_StoneWall", "stone", false}, {"sTONEsAND", "stone", false},   {"RedSand", "grass", true},
      {"House_Sand", "wood", false},      {"Cube", "grass", false},
  };
  for (const Case& c : cases) {
    EnterOn(c.Mesh);
    // Called directly, with no frame, so exactly one step is made per case.
    Director->Footstep();
    EXPECT_EQ(StepsHeard(), std::vector<std::string>{c.Heard}) << c.Mesh;
    EXPECT_EQ(Footprints().empty(), !c.Prints) << c.Mesh;
  }
}

TEST_F(FootstepTest, FourStepsOnSandLeavePrintsLeftRightLeftRightThatLastTwoMinutes) {
  EnterOn("Beach_sand");
  // The pawn was placed looking along yaw 30, so its right is yaw 120, about (-0.5, 0.87); an
  // offset along a world axis would miss the values below.
  const Vector right = Rotator(0, Player->GetActorRotation().Yaw + 90, 0).Vector();
  const Vector under(Player->GetActorLocation().X, Player->GetActorLocation().Y, 0);
  // No frame runs between the steps, so the pawn stays put and the prints differ only by side.
  for (int i = 0; i < 4; ++i) Director->Footstep();
  EXPECT_EQ(StepsHeard(), std::vector<std::string>(4, "grass")) << "sand sounds like grass";
  std::vector<const DecalComponent*> prints = Footprints();
  ASSERT_EQ(prints.size(), 4u);
  ASSERT_NE(prints[0]->GetDecalMaterial(), nullptr);
  EXPECT_EQ(prints[0]->GetDecalMaterial()->GetName(), "/Game/Dream/Materials/M_Footprint");
  const double sides[] = {-12, 12, -12, 12};
  for (size_t i = 0; i < 4; ++i) {
    const Vector offset = prints[i]->GetComponentLocation() - under;
    EXPECT_NEAR(Vector::Dot(offset, right), sides[i], 0.01) << "print " << i;
    EXPECT_NEAR(offset.Z, 0, 0.5) << "on the sand's surface";
    EXPECT_FLOAT_EQ(prints[i]->GetLifeSpan(), 120.0f);
    EXPECT_DOUBLE_EQ(prints[i]->DecalSize.Y, 7.0);
    EXPECT_NEAR(prints[i]->GetComponentRotation().Pitch, -90, 1e-3) << "pressed straight down";
  }
}

TEST_F(FootstepTest, WadingStepsAreSilentAndLeaveNoPrints) {
  EnterOn("Sand_Shallows");
  // The flag is set by hand and no frame follows that could update it. Out of the water this mesh
  // takes prints, as the last step shows.
  Player->InWater = true;
  Director->Footstep();
  Director->Footstep();
  EXPECT_TRUE(StepsHeard().empty());
  EXPECT_TRUE(Footprints().empty());
  Player->InWater = false;
  Director->Footstep();
  EXPECT_EQ(Footprints().size(), 1u);
}

TEST_F(FootstepTest, WalkingRaisesTheStepEventThatTheDirectorAnswers) {
  EnterOn("Stone_Path");
  // Here the steps come from the pawn's own movement, not from a direct call to Footstep.
  World->KeyDown("W");
  Seconds(2);
  World->KeyUp("W");
  const std::vector<std::string> heard = StepsHeard();
  // all_of is true for an empty list, so without this check silence would pass.
  EXPECT_FALSE(heard.empty());
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](const std::string& s) { return s == "stone"; }));
}

}  // namespace
