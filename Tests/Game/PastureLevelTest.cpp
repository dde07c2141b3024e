// The pasture as shipped, held to the numbers the game reads there: its spots
// reachable, a path a player can walk from the door home to the open meadows
// where questions come, the house with its frames in the photo zone, a pond
// whose middle slows the wader, the stray door framed at both mouths, floors
// that sound as they look, a soundscape of its own and nothing that flickers.
#include <cmath>
#include <string>
#include <vector>

#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPortal.h"
#include "LevelTestSupport.h"

namespace {

using namespace LevelTest;

// Each test starts from the shipped pasture, opened afresh at its "Door" start, so the numbers
// below measure the level's own placements and not a layout written here. The helpers find
// geometry by mesh asset name, and PathLine turns the path mesh back into points that the walking
// tests follow.
class PastureLevel : public ShippedLevel {
 protected:
  void SetUp() override {
    ShippedLevel::SetUp();
    Open("/Game/Dream/Pasture", "Door");
  }
  // Matches the mesh asset's exact name, not the actor's. The first match wins, so this suits
  // meshes placed once; null means no actor carries the mesh.
  const StaticMeshActor* ActorWithMesh(const std::string& meshName) const {
    for (StaticMeshActor* a : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
      const StaticMeshComponent* c = a->GetStaticMeshComponent();
      if (c != nullptr && c->GetStaticMesh() != nullptr && c->GetStaticMesh()->GetAssetName() == meshName) return a;
    }
    return nullptr;
  }
  // The path's centre line, from the quads of its mesh in the order they were laid.
  std::vector<Vector> PathLine() const {
    std::vector<Vector> line;
    const StaticMeshComponent* c = ActorWithMesh("Pasture_Path")->GetStaticMeshComponent();
    const StaticMesh& mesh = *c->GetStaticMesh();
    // The six indices of a quad run 0 1 2 0 2 3, so i + 3 and i + 4 repeat corners and i + 5 is
    // the fourth. Averaging all six would pull the point toward corners 0 and 2. The bound i + 5 <
    // size leaves out an incomplete last quad.
    for (size_t i = 0; i + 5 < mesh.Indices.size(); i += 6) {  // two triangles a quad: corners 0 1 2, 0 2 3
      Vector sum;
      for (const size_t k : {i, i + 1, i + 2, i + 5}) sum += mesh.Positions[mesh.Indices[k]];
      // The mesh's positions are local; the transform puts the centre in world space, where it can
      // be compared with actor locations and stood on.
      line.push_back(c->GetComponentTransform().TransformPosition(sum / 4));
    }
    return line;
  }
};

TEST_F(PastureLevel, EverySpotIsOfferedOrHeardFromTheFloorBesideIt) {
  std::vector<std::string> offered;
  for (const WeakObjectPtr<CVNSpot>& weak : Director->Spots) {
    CVNSpot& spot = *weak.Get();
    // A "hear:" spot has passed once its id is in SaidKeys while the player tries places near it;
    // the other spots must be offered there instead.
    if (Str::StartsWith(spot.Id, "hear:", true)) {
      EXPECT_TRUE(FindPlace(spot, [&] { return Director->SaidKeys.count(spot.Id) > 0; })) << spot.Id;
    } else {
      EXPECT_TRUE(FindPlaceOffering(spot)) << spot.Id;
      offered.push_back(spot.Id);
    }
  }
  // The loop above checks just the spots that exist, so a door missing from the level would pass
  // it. Naming both doors here catches that.
  for (const char* door : {"door:/Game/Hill/Hill", "door:/Game/Dream/Poolrooms"}) {
    EXPECT_NE(std::find(offered.begin(), offered.end(), door), offered.end()) << door;
  }
}

// From the door home to the door on, every 20 cm of the path can be stood on, rises
// no more than a step from the last, and the far end lies in the open meadows where the
// walking questions come.
TEST_F(PastureLevel, ThePathLeadsOnFootFromTheDoorHomeToTheQuestionMeadows) {
  const std::vector<Vector> line = PathLine();
  ASSERT_GT(line.size(), 100u);
  double lastZ = 0;
  bool first = true;
  int inBox = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector a = line[i], b = line[i + 1];
    // The length is divided by 20 and cut to a whole number, at least 1. A 70-unit segment gives n
    // = 3 and samples at 0, 1/3 and 2/3 of it, about 23 apart. The segment's end is left to the
    // next segment's start, so joints are not tested twice.
    const int n = std::max(1, static_cast<int>((b - a).Size2D() / 20));
    for (int s = 0; s < n; ++s) {
      const Vector p = a + (b - a) * (static_cast<double>(s) / n);
      Vector centre;
      HitResult hit;
      // The search starts 300 above the path and must succeed before hit is read.
      ASSERT_TRUE(CanStand(p.X, p.Y, p.Z + 300, centre, hit)) << "path blocked at " << p.X << ", " << p.Y;
      const double z = hit.ImpactPoint.Z;
      if (!first) {
        // Heights come from the floor that was hit, not from the path mesh, and the absolute value
        // limits drops as well as climbs.
        ASSERT_LT(std::abs(z - lastZ), 35) << "a climb at " << p.X << ", " << p.Y;
      }
      lastZ = z;
      first = false;
      if (std::abs(p.X) < 140000 && std::abs(p.Y) < 140000) ++inBox;
    }
  }
  EXPECT_GT(inBox, 20) << "the path reaches the meadows inside the question box";
  CVNSpot* home = SpotsWith("door:/Game/Hill/Hill").front();
  CVNSpot* on = SpotsWith("door:/Game/Dream/Poolrooms").front();
  // This relies on the quads being laid from the door home onward: the front of the line belongs
  // to that door and the back to the door on. Distances are horizontal, so a raised doorstep
  // doesn't count.
  EXPECT_LT((line.front() - home->GetActorLocation()).Size2D(), 400);
  EXPECT_LT((line.back() - on->GetActorLocation()).Size2D(), 600);
}

TEST_F(PastureLevel, AQuestionTypesItselfWhileWalkingInTheMeadow) {
  const std::vector<Vector> line = PathLine();
  // Nine points short of the path's far end, which leaves path ahead for the walk; the player is
  // turned toward the last point.
  const Vector at = line[line.size() - 10];
  ASSERT_LT(std::abs(at.X), 140000);
  ASSERT_TRUE(StandAt(at.X, at.Y, at.Z + 300, YawTo(at, line.back())));
  HitResult ground;  // beside the path, the meadow itself
  ASSERT_TRUE(FloorUnder(at.X, at.Y + 400, at.Z + 300, ground));
  EXPECT_TRUE(ground.GetActor()->ActorHasTag("GrassGround"));
  // Clear what is already showing before the walk, since the question is expected with nothing
  // else on screen.
  Quiet();
  Director->PromptAlpha = 0;
  CVarQuestionTest->Set("1");
  World->KeyDown("W");
  Seconds(4.0f);
  World->KeyUp("W");
  // The console variable is not part of this fixture, so a value left at 1 would carry over into
  // later tests of the same process.
  CVarQuestionTest->Set("0");
  EXPECT_GE(Director->QuestionTime, 0.0f) << "under open sky, walking, with nothing else showing";
  EXPECT_FALSE(Director->Question.empty());
}

TEST_F(PastureLevel, TheHouseWithItsFramesStandsInThePhotoZone) {
  const StaticMeshActor* floor = ActorWithMesh("House_FarmFloor");
  ASSERT_NE(floor, nullptr);
  // The smallest X of the floor's bounds is its edge nearest the door, so the whole floor lies at
  // or beyond 190000, not just its centre.
  EXPECT_GE(floor->GetStaticMeshComponent()->GetBounds().Min.X, 190000) << "the doorstep too";
  int photoSlots = 0;
  for (StaticMeshActor* a : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
    const StaticMeshComponent* c = a->GetStaticMeshComponent();
    if (c == nullptr || c->GetStaticMesh() == nullptr ||
        !Str::StartsWith(c->GetStaticMesh()->GetAssetName(), "quellory_", true))
      continue;
    EXPECT_GT(c->GetComponentLocation().X, 190000);
    for (int k = 0; k < 4; ++k) {
      // The four slots are spread over several frame meshes. A negative index means this mesh
      // lacks that slot, and the total is checked after the loop.
      const int index = c->GetStaticMesh()->GetMaterialIndex(Str::Printf("Photo%d", k));
      if (index < 0) continue;
      ++photoSlots;
      MaterialInterface* painted = c->GetMaterial(index);
      ASSERT_NE(painted, nullptr);
      Texture* picture = nullptr;
      EXPECT_TRUE(painted->GetTextureParameterValue("Tex", picture) && picture != nullptr)
          << "a painted picture, not a flat colour";
    }
  }
  EXPECT_EQ(photoSlots, 4);
  const StaticMeshActor* windows = ActorWithMesh("House_FarmWindows");
  ASSERT_NE(windows, nullptr);
  EXPECT_GE(windows->GetStaticMeshComponent()->GetStaticMesh()->GetMaterialIndex("Glass"), 0);
  // In by its door: the doorstep, the threshold and the room are one walk.
  for (const double x : {190150.0, 190200.0, 190300.0, 190450.0}) {
    EXPECT_TRUE(StandAt(x, 0, 150, 0)) << x;
  }
  EXPECT_GE(Player->GetActorLocation().X, 190000);
  EXPECT_EQ(StepHeard(), "wood");
}

TEST_F(PastureLevel, ThePondsMiddleSlowsTheWaderAndItsShoreIsSand) {
  const StaticMeshActor* water = ActorWithMesh("Pond_Water");
  ASSERT_NE(water, nullptr);
  ASSERT_TRUE(water->ActorHasTag("Water"));
  // The top of the water's bounds serves as its surface; the depth is that height less the height
  // of the floor found under the middle.
  const Box box = water->GetStaticMeshComponent()->GetBounds();
  const Vector mid = (box.Min + box.Max) / 2;
  HitResult bed;
  ASSERT_TRUE(FloorUnder(mid.X, mid.Y, box.Max.Z + 200, bed));
  EXPECT_GT(box.Max.Z - bed.ImpactPoint.Z, 47) << "deeper than wading slows at";

  ASSERT_TRUE(StandAt(mid.X, mid.Y, box.Max.Z + 200, 0));
  // Frames have to run after the player is placed before InWater and SpeedScale are read.
  Step(2);
  EXPECT_TRUE(Player->InWater);
  EXPECT_FLOAT_EQ(Player->SpeedScale, 0.7f);

  // Walking out toward the shore: the water no longer slows, then the feet are dry on sand.
  const double shoreX = mid.X + (box.Max.X - mid.X) * 1.3;
  ASSERT_TRUE(StandAt(shoreX, mid.Y, box.Max.Z + 200, 0));
  Step(2);
  EXPECT_FALSE(Player->InWater);
  EXPECT_FLOAT_EQ(Player->SpeedScale, 1.0f);
  HitResult shore;
  ASSERT_TRUE(FloorUnder(shoreX, mid.Y, box.Max.Z + 200, shore));
  const auto* ground = dynamic_cast<const StaticMeshComponent*>(shore.GetComponent());
  ASSERT_NE(ground, nullptr);
  // The name is lowercased first, so "Sand" and "sand" both match.
  EXPECT_NE(Str::ToLower(ground->GetStaticMesh()->GetAssetName()).find("sand"), std::string::npos);
  EXPECT_EQ(StepHeard(), "grass") << "sand sounds like grass";
}

TEST_F(PastureLevel, TheStrayDoorIsFramedAtBothMouthsAndLeadsThrough) {
  const CVNPortal* portal = World->Find<CVNPortal>();
  ASSERT_NE(portal, nullptr);
  const Vector a = portal->GetActorLocation();
  // Delta is the offset from the portal's own mouth to the other one, so both ends can be checked
  // from one actor.
  const Vector b = a + portal->Delta;
  for (const Vector& mouth : {a, b}) {
    bool framed = false;
    for (StaticMeshActor* m : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
      const StaticMeshComponent* c = m->GetStaticMeshComponent();
      framed = framed || (c->GetStaticMesh() != nullptr && c->GetStaticMesh()->GetAssetName() == "Door_StrayFrame" &&
                          (m->GetActorLocation() - mouth).Size() < 5);
    }
    EXPECT_TRUE(framed) << "a frame round the mouth at " << mouth.X << ", " << mouth.Y;
  }
  const Vector fwd = portal->GetActorForwardVector();
  // Start 150 in front of the mouth and face back into it. YawTo from fwd to the origin gives the
  // direction opposite to fwd: with fwd (1, 0) the player looks along -X.
  ASSERT_TRUE(StandAt(a.X + fwd.X * 150, a.Y + fwd.Y * 150, a.Z + 300, YawTo(fwd, Vector())));
  World->KeyDown("W");
  Seconds(2.0f);
  World->KeyUp("W");
  // Measured from the far mouth, with room for the steps taken after coming out.
  EXPECT_LT((Player->GetActorLocation() - b).Size2D(), 300)
      << "through the frame and out of the other; at " << Player->GetActorLocation().X << ", "
      << Player->GetActorLocation().Y;
}

TEST_F(PastureLevel, FloorsSoundAsTheyLook) {
  struct Case {
    const char* Where;
    double X, Y;
    const char* Step;
  };
  const Case cases[] = {
      {"the farmhouse floor", 190600, 150, "wood"},
      {"the meadow", 175000, 4000, "grass"},
      {"the path", 0, 0, "grass"},
  };
  const Vector onPath = PathLine()[60];
  for (const Case& c : cases) {
    // An X of 0 marks the row whose place is taken from the path mesh, its point 60; the zeros in
    // the table are not a place to stand.
    const double x = c.X == 0 ? onPath.X : c.X, y = c.X == 0 ? onPath.Y : c.Y;
    ASSERT_TRUE(StandAt(x, y, 2000, 0)) << c.Where;
    EXPECT_EQ(StepHeard(), c.Step) << c.Where;
  }
  // The stile is wood underfoot.
  const StaticMeshActor* stile = ActorWithMesh("House_Stile");
  ASSERT_NE(stile, nullptr);
  const Box s = stile->GetStaticMeshComponent()->GetBounds();
  const Vector top = (s.Min + s.Max) / 2;
  // Starting just 10 above the top of the bounds, over their centre, so that the stile itself is
  // underfoot and not the ground beside it.
  ASSERT_TRUE(StandAt(top.X, top.Y, s.Max.Z + 10, 0));
  EXPECT_EQ(StepHeard(), "wood");
}

TEST_F(PastureLevel, ItsOwnSoundsPlay) {
  const CVNSoundscape* scape = Director->Soundscape.Get();
  ASSERT_NE(scape, nullptr);
  ASSERT_NE(scape->Wind, nullptr);
  EXPECT_TRUE(Str::EndsWith(scape->Wind->GetName(), "GrassWind")) << scape->Wind->GetName();
  EXPECT_NE(scape->Paper, nullptr);
  EXPECT_GE(scape->Birds.size(), 3u);
  for (const auto* list : {&scape->StepsGrass, &scape->StepsWood, &scape->StepsStone}) EXPECT_FALSE(list->empty());
  AudioMixer& mixer = World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer();
  // History has to be on and emptied before the wait, so that a bird counts only if its voice
  // started within these 30 seconds.
  mixer.bKeepHistory = true;
  mixer.History.clear();
  ASSERT_TRUE(StandAt(175000, 4000, 2000, 0));
  Seconds(30.0f);
  bool bird = false;
  for (const VoiceSettings& v : mixer.History) {
    for (const SoundWave* b : scape->Birds) bird = bird || v.Sound == b;
  }
  EXPECT_TRUE(bird) << "birds in half a minute of afternoon";
}

// Surfaces in one plane have almost equal depth, so which one is drawn can change from pixel to
// pixel as the camera moves.
TEST_F(PastureLevel, NoTwoSurfacesLieInOnePlane) { ExpectNoCoplanarOverlaps(); }

}  // namespace
