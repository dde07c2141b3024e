// The hill as shipped, held to the numbers the director reads there: every spot
// reachable from the floors beside it, the edge prompt and seat all round the
// rim, the house floor inside the "inside" box, floors that sound as they look,
// a title that frames the house over the cloud sea, and nothing that flickers.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Framework/CameraComponent.h"
#include "LevelTestSupport.h"

namespace {

using namespace LevelTest;

constexpr double kPi = 3.14159265358979;

class HillLevel : public ShippedLevel {
 protected:
  void SetUp() override {
    ShippedLevel::SetUp();
    Open("/Game/Hill/Hill");
  }
  const StaticMeshActor* MeshActor(const std::string& name) const {
    for (StaticMeshActor* a : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
      if (a->GetName() == name) return a;
    }
    return nullptr;
  }
};

TEST_F(HillLevel, EverySpotTheKeyUsesIsOfferedFromTheFloorBesideIt) {
  int checked = 0;
  for (const WeakObjectPtr<CVNSpot>& weak : Director->Spots) {
    const CVNSpot& spot = *weak.Get();
    if (spot.Prompt.empty() || Str::StartsWith(spot.Id, "warp:", true) || Str::StartsWith(spot.Id, "hear:", true))
      continue;
    EXPECT_TRUE(FindPlaceOffering(spot)) << spot.Id;
    ++checked;
  }
  EXPECT_EQ(checked, 13) << "porch, swing, cups, notebook, calendar, painting, radio, lamp, bed, mailbox, "
                            "the door, the cairn (say:) and the well (tp:)";
}

TEST_F(HillLevel, WalkInSpotsSpeakOrWarpWhereThePlayerCanStand) {
  for (CVNSpot* spot : SpotsWith("hear:")) {
    EXPECT_TRUE(FindPlace(*spot, [&] { return Director->SaidKeys.count(spot->Id) > 0; })) << spot->Id;
  }
  for (CVNSpot* spot : SpotsWith("sheets")) {
    EXPECT_TRUE(FindPlace(*spot, [&] { return Director->SaidKeys.count("sheets") > 0; })) << "the sheets' line";
  }
  const std::vector<CVNSpot*> warps = SpotsWith("warp:");
  ASSERT_FALSE(warps.empty());
  for (CVNSpot* spot : warps) {
    ASSERT_TRUE(FindPlace(*spot, [&] { return Director->WarpPending; })) << spot->Id;
    Seconds(1.5f);
    EXPECT_FALSE(Director->WarpPending);
    EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround() ||
                StandAt(Player->GetActorLocation().X, Player->GetActorLocation().Y, Player->GetActorLocation().Z, 0))
        << "the warp puts the player down on a floor";
  }
}

// Standing anywhere past 13.4 m looking out offers the edge, and the seat 15.3 m
// out has the meadow under it, from every one of 36 directions.
TEST_F(HillLevel, SittingAtTheEdgeWorksFromEverySide) {
  for (int k = 0; k < 36; ++k) {
    const double a = 2 * kPi * k / 36;
    bool sat = false;
    for (double r = 1360; r < 1580 && !sat; r += 50) {
      if (!StandAt(r * std::cos(a), r * std::sin(a), 200600, k * 10.0)) continue;
      if (Director->TargetKind != "edge") continue;
      EXPECT_EQ(Director->Prompt, "sit at the edge");
      Director->Interact();
      ASSERT_EQ(Director->State, 2) << k * 10 << " degrees";
      const Vector seat(1530 * std::cos(a), 1530 * std::sin(a), 0);
      HitResult ground;
      ASSERT_TRUE(FloorUnder(seat.X, seat.Y, 203000, ground)) << k * 10 << " degrees: the seat hangs over nothing";
      EXPECT_TRUE(ground.GetActor()->ActorHasTag("GrassGround")) << k * 10 << " degrees";
      EXPECT_NEAR(ground.ImpactPoint.Z, CVNDirector::HillCentre.Z, 60) << k * 10 << " degrees";
      Director->StandUp();
      sat = true;
    }
    EXPECT_TRUE(sat) << "no edge to sit at toward " << k * 10 << " degrees";
  }
}

TEST_F(HillLevel, TheHouseFloorFillsTheInsideBoxAndTheBoxHoldsLittleElse) {
  const Vector door = CVNDirector::HouseDoor;
  const StaticMeshActor* floor = MeshActor("HouseFloor");
  ASSERT_NE(floor, nullptr);
  const Box b = floor->GetStaticMeshComponent()->GetBounds();
  EXPECT_GT(b.Min.X, door.X - 250);
  EXPECT_LT(b.Max.X, door.X + 250);
  EXPECT_GT(b.Min.Y, door.Y - 200);
  EXPECT_LT(b.Max.Y, door.Y + 200);
  EXPECT_GT(b.Max.Z + 90, door.Z - 50) << "a player standing on it counts as inside";

  // Nowhere in the box can the player stand on anything but the house: outside its walls
  // the box reaches only as far as the capsule cannot.
  const std::set<std::string> house = {"HouseFloor", "HouseWalls", "HouseWindows", "Bed", "Table", "WallThings"};
  int outside = 0;
  for (double x = door.X - 245; x < door.X + 250; x += 10) {
    for (double y = door.Y - 195; y < door.Y + 200; y += 10) {
      Vector centre;
      HitResult hit;
      if (CanStand(x, y, door.Z - 40, centre, hit) && house.count(hit.GetActor()->GetName()) == 0) {
        ++outside;
        ADD_FAILURE() << "standing on " << hit.GetActor()->GetName() << " at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(outside, 0);

  struct Case {
    const char* Where;
    double X, Y;
    bool Inside;
  };
  for (const Case& c : {Case{"the middle of the room", 0, -150, true}, Case{"by the bed", 190, -200, true},
                        Case{"at the door", 0, 20, true}, Case{"on the porch", 120, 150, false}}) {
    ASSERT_TRUE(StandAt(c.X, c.Y, door.Z + 100, 0)) << c.Where;
    Director->IdleTime = 3;
    Step();
    EXPECT_EQ(Director->Inside, c.Inside) << c.Where;
    EXPECT_EQ(Director->Soundscape->bIndoors, c.Inside) << c.Where;
    EXPECT_NE(Director->TargetKind, "grass") << c.Where;
  }
}

TEST_F(HillLevel, FloorsSoundAsTheyLook) {
  struct Case {
    const char* Where;
    double X, Y, Z;
    const char* Step;
  };
  const Case cases[] = {
      {"the house floor", 0, -150, 200700, "wood"},    {"the porch", 150, 150, 200700, "wood"},
      {"the stair", 0, 600, 200700, "stone"},          {"a stepping stone", 0, 1070, 200100, "stone"},
      {"the lookout rock", 980, 960, 200700, "stone"}, {"the meadow", -1200, 0, 200100, "grass"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StandAt(c.X, c.Y, c.Z, 0)) << c.Where;
    EXPECT_EQ(StepHeard(), c.Step) << c.Where;
  }
}

// The first frame: from the player start at pitch 0, the whole house is in view, and
// beside it the view reaches past the island's rim down to the cloud sea.
TEST_F(HillLevel, TheTitleFramesTheHouseOverTheCloudSea) {
  MakeWorld();
  World->LoadContent("/Game/Hill/Hill");
  Bind();
  ASSERT_EQ(Director->State, 0);
  const Vector eye = Player->Camera->GetComponentLocation();
  const Vector forward = Player->Camera->GetForwardVector();
  const Vector right = Vector::Cross(Vector(0, 0, 1), forward).GetSafeNormal();
  const Vector up = Vector::Cross(forward, right);
  const double tanH = std::tan(35.0 * kPi / 180), tanV = tanH * 9 / 16;
  for (const char* name : {"HouseWalls", "HousePorch"}) {
    const StaticMeshComponent* c = MeshActor(name)->GetStaticMeshComponent();
    for (const Vector& local : c->GetStaticMesh()->Positions) {
      const Vector d = c->GetComponentTransform().TransformPosition(local) - eye;
      const double depth = Vector::Dot(d, forward);
      ASSERT_GT(depth, 0) << name;
      ASSERT_LT(std::abs(Vector::Dot(d, right)) / depth, tanH) << name;
      ASSERT_LT(std::abs(Vector::Dot(d, up)) / depth, tanV) << name;
    }
  }
  int open = 0;
  for (double h = -0.9; h <= 0.9; h += 0.1) {
    const Vector ray = forward + right * (h * tanH) - up * (0.3 * tanV);
    HitResult hit;
    if (!World->GetWorld()->LineTraceSingleByChannel(hit, eye, eye + ray.GetSafeNormal() * 40000,
                                                     ECollisionChannel::Visibility))
      ++open;
  }
  EXPECT_GE(open, 3) << "the cloud sea shows below the horizon beside the island";
}

TEST_F(HillLevel, NoTwoSurfacesLieInOnePlane) { ExpectNoCoplanarOverlaps(); }

}  // namespace
