// Character movement in small levels built in code: walking speed, steps,
// slopes, jumping, wall sliding, fast falls and a level without a floor.
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/CapsuleComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

// One simulated frame. Walk() and the single-step loops advance by this amount, so the frame
// counts in the tests assume 60 steps a second.
constexpr float kDt = 1.0f / 60.0f;
// Must equal the half height SetUp() gives the capsule, since BaseZ() subtracts it from the
// actor's centre.
constexpr double kHalfHeight = 90.0;

// Each test builds its level around the character made here. Tests that loop over cases call
// SetUp() again to start from a newly loaded level, so it has to work repeatedly, and Char and
// Move then refer to the latest character.
class MovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World.Load("/Game/Tests/Movement", R"({"actors": []})");
    Character* c = World.GetWorld()->SpawnActor<Character>(nullptr, Transform(Vector(0, 0, 200)));
    ASSERT_NE(c, nullptr);
    if (Pawn* old = World.GetPawn()) old->Destroy();
    World.GetPlayerController()->Possess(c);
    c->GetCapsuleComponent()->SetCapsuleSize(28.0f, 90.0f);
    Move = c->GetCharacterMovement();
    Move->MaxWalkSpeed = 175.0f;
    Move->MaxAcceleration = 650.0f;
    Move->BrakingDecelerationWalking = 650.0f;
    Move->GroundFriction = 6.0f;
    Move->SetWalkableFloorAngle(50.0f);
    Move->bUseFlatBaseForFloorChecks = true;
    Move->MaxStepHeight = 35.0f;
    Move->PerchRadiusThreshold = 12.0f;
    Move->PerchAdditionalHeight = 20.0f;
    Move->JumpZVelocity = 330.0f;
    Move->AirControl = 0.35f;
    Move->GravityScale = 1.15f;
    // The character starts in the air with no level under it yet. Its base is at 200 - 90 = 110,
    // and with gravity 980 * 1.15 = 1127 the drop to a floor at 0 takes about 0.44 s, so the 0.5 s
    // waits in the tests leave little to spare.
    Move->SetMovementMode(MovementMode::Falling);
    Char = c;
  }

  // The extent is half the size on each axis, measured from the centre.
  StaticMeshActor* AddBox(const Vector& centre, const Vector& extent, const Rotator& rot = Rotator()) {
    auto* a = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(rot, centre));
    a->GetStaticMeshComponent()->SetStaticMesh(MakeBoxMesh(extent));
    return a;
  }
  // The top face lies at -50 + 50 = 0, so BaseZ() reads directly as height above this floor.
  void AddFloor() { AddBox(Vector(0, 0, -50), Vector(5000, 5000, 50)); }
  // A slab whose top face rises along +x at the given angle from the line x = startX on the ground.
  void AddSlope(double degrees, double startX) {
    const double t = 50;
    const Rotator rot(degrees, 0, 0);
    const Vector up = rot.GetUpVector();
    const Vector forward = rot.GetForwardVector();
    // Going 1000 along the slab and t below its surface puts the middle of the lower top edge
    // exactly at (startX, 0, 0). At 30 degrees the 2000 long top rises to z = 1000.
    AddBox(Vector(startX, 0, 0) + forward * 1000.0 - up * t, Vector(1000, 500, t), rot);
  }
  void Walk(const Vector& dir, float seconds) {
    // Adding a half rounds to the nearest frame; plain truncation could lose one when the float
    // quotient falls just short of a whole number.
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // Input is given anew before each step because a step uses up what is pending.
      Char->AddMovementInput(dir, 1.0f);
      World.Step(kDt);
    }
  }
  double BaseZ() const { return Char->GetActorLocation().Z - kHalfHeight; }

  TestWorld World;
  Character* Char = nullptr;
  CharacterMovementComponent* Move = nullptr;
};

TEST_F(MovementTest, LandsAndWalksAtMaxWalkSpeedOnFlatGround) {
  AddFloor();
  World.StepSeconds(1.0f);
  ASSERT_TRUE(Move->IsMovingOnGround());
  EXPECT_NEAR(BaseZ(), 2.15, 0.3);
  EXPECT_TRUE(Move->CurrentFloor.bBlockingHit);
  EXPECT_NEAR(Move->CurrentFloor.HitResult.ImpactNormal.Z, 1.0, 1e-3);
  // Reaching 175 at 650 per second squared takes about 0.27 s, so the speed has long settled when
  // it is measured.
  Walk(Vector(1, 0, 0), 2.0f);
  EXPECT_NEAR(Char->GetVelocity().Size2D(), 175.0, 0.5);
  EXPECT_NEAR(Char->GetVelocity().Z, 0.0, 1e-6);
  EXPECT_NEAR(BaseZ(), 2.15, 0.3);
  // Braking brings it to rest.
  World.StepSeconds(1.0f);
  EXPECT_NEAR(Char->GetVelocity().Size(), 0.0, 1e-3);
}

TEST_F(MovementTest, StepsUpLowLedgesOnly) {
  struct Case {
    double Height;
    bool bClimbs;
  };
  // 35 equals MaxStepHeight, which pins the limit as inclusive; 40 is just past it.
  for (const Case& c : {Case{15, true}, Case{35, true}, Case{40, false}}) {
    SCOPED_TRACE(c.Height);
    SetUp();
    AddFloor();
    // The near face stands at x = 600 - 400 = 200 and the top at c.Height.
    AddBox(Vector(600, 0, c.Height / 2), Vector(400, 500, c.Height / 2));
    World.StepSeconds(0.5f);
    Walk(Vector(1, 0, 0), 2.5f);
    if (c.bClimbs) {
      EXPECT_GT(Char->GetActorLocation().X, 200.0);
      EXPECT_NEAR(BaseZ(), c.Height + 2.15, 0.5);
    } else {
      // A blocked capsule of radius 28 has its centre at 172 or less; the check allows 1 cm more.
      EXPECT_LT(Char->GetActorLocation().X, 200.0 - 27.0);
      EXPECT_NEAR(BaseZ(), 2.15, 0.5);
    }
    EXPECT_TRUE(Move->IsMovingOnGround());
  }
}

TEST_F(MovementTest, ClimbsWalkableSlopesButNotSteepOnes) {
  // The two angles lie on either side of the 50 degree walkable limit from SetUp().
  for (double angle : {30.0, 55.0}) {
    SCOPED_TRACE(angle);
    SetUp();
    AddFloor();
    AddSlope(angle, 100);
    World.StepSeconds(0.5f);
    Walk(Vector(1, 0, 0), 3.0f);
    if (angle < 50) {
      EXPECT_GT(BaseZ(), 100.0);
      EXPECT_TRUE(Move->IsMovingOnGround());
    } else {
      EXPECT_LT(BaseZ(), 40.0);
      EXPECT_LT(Char->GetActorLocation().X, 100.0);
    }
  }
}

TEST_F(MovementTest, ComesToRestOnAWalkableSlope) {
  AddFloor();
  AddSlope(30, -200);
  // At x = 0 this slope is about 115 high and would cut into the capsule at its spawn height. At x
  // = 100 the surface is at 173, and a centre at 300 clears it.
  Char->SetActorLocation(Vector(100, 0, 300));
  World.StepSeconds(1.0f);
  ASSERT_TRUE(Move->IsMovingOnGround());
  const Vector rest = Char->GetActorLocation();
  World.StepSeconds(2.0f);
  EXPECT_LT(Vector::Dist(Char->GetActorLocation(), rest), 0.5);
  EXPECT_TRUE(Move->IsMovingOnGround());
}

TEST_F(MovementTest, JumpsAndLands) {
  AddFloor();
  World.StepSeconds(0.5f);
  const double rest = Char->GetActorLocation().Z;
  Char->Jump();
  // The jump is only requested by Jump(); the step carries it out.
  World.Step(kDt);
  EXPECT_TRUE(Move->IsFalling());
  double top = rest;
  // The flight lasts 2 * 330 / 1127 = 0.59 s, about 35 frames, so 60 cover both the peak and the
  // landing.
  for (int i = 0; i < 60; ++i) {
    World.Step(kDt);
    top = std::max(top, Char->GetActorLocation().Z);
  }
  // v^2 / 2g with g = 980 * 1.15.
  EXPECT_NEAR(top - rest, 330.0 * 330.0 / (2 * 980 * 1.15), 3.0);
  EXPECT_TRUE(Move->IsMovingOnGround());
  EXPECT_NEAR(Char->GetActorLocation().Z, rest, 0.5);
  // Held jump with no hold time does not jump again.
  World.StepSeconds(0.5f);
  EXPECT_TRUE(Move->IsMovingOnGround());
}

TEST_F(MovementTest, SlidesAlongAWall) {
  AddFloor();
  AddBox(Vector(0, 150, 100), Vector(2000, 20, 100));
  World.StepSeconds(0.5f);
  Walk(Vector(1, 1, 0).GetSafeNormal(), 3.0f);
  EXPECT_GT(Char->GetActorLocation().X, 150.0);
  // The wall's near face is at y = 150 - 20 = 130, and the capsule's radius keeps its centre about
  // 28 short of it.
  EXPECT_LT(Char->GetActorLocation().Y, 130.0 - 27.9);
  EXPECT_TRUE(Move->IsMovingOnGround());
}

TEST_F(MovementTest, NeverPassesThroughThinWallsAtFallSpeed) {
  struct Case {
    Vector Velocity;
    Vector WallCentre;
    Vector WallExtent;
  };
  // At 5500 a frame covers about 92 cm, more than the capsule's 56 cm width and far more than the
  // 2 cm walls, so testing only end positions could miss the sideways hit.
  const Case cases[] = {{Vector(0, 0, -5500), Vector(0, 0, -1), Vector(500, 500, 1)},
                        {Vector(5500, 0, 0), Vector(300, 0, 100), Vector(1, 500, 500)}};
  for (const Case& c : cases) {
    SetUp();
    AddBox(c.WallCentre, c.WallExtent);
    Char->SetActorLocation(Vector(0, 0, 100 + (c.Velocity.Z < 0 ? 900 : 0)));
    Move->Velocity = c.Velocity;
    for (int i = 0; i < 30; ++i) World.Step(kDt);
    const Vector p = Char->GetActorLocation();
    if (c.Velocity.Z < 0) {
      EXPECT_GT(p.Z, 0.0 + kHalfHeight - 0.5);
    } else {
      EXPECT_LT(p.X, 299.0 - 27.9);
    }
  }
}

TEST_F(MovementTest, FallsWithoutEndWhenThereIsNoFloor) {
  World.StepSeconds(3.0f);
  EXPECT_TRUE(Move->IsFalling());
  EXPECT_NEAR(Char->GetVelocity().Z, -980 * 1.15 * 3.0, 5.0);
  EXPECT_FALSE(Char->GetActorLocation().ContainsNaN());
}

TEST_F(MovementTest, DisabledAndFlyingModes) {
  AddFloor();
  World.StepSeconds(0.5f);
  Move->DisableMovement();
  const Vector at = Char->GetActorLocation();
  Walk(Vector(1, 0, 0), 0.5f);
  EXPECT_EQ(Char->GetActorLocation(), at);
  // Input is consumed even while movement is disabled; otherwise it would pile up and act once a
  // mode is set again.
  EXPECT_EQ(Char->GetPendingMovementInputVector(), Vector());
  Move->SetMovementMode(MovementMode::Flying);
  Move->MaxFlySpeed = 300;
  Walk(Vector(0, 0, 1), 1.0f);
  EXPECT_GT(Char->GetActorLocation().Z, at.Z + 100);
  EXPECT_TRUE(Move->IsFlying());
}

// Walking off the edge of a table, square or rounded, in every direction: the pawn
// may slow at the rim but always ends on the floor far below, never hanging on it.
TEST_F(MovementTest, WalksOffSharpAndRoundedRimsInEveryDirection) {
  struct Case {
    const char* Name;
    std::vector<std::pair<double, double>> Profile;  // top at z 0, radius 400
  };
  std::vector<std::pair<double, double>> rounded{{0, 0}};
  // Runs from (340, 0), where the flat top ends, to (400, -60), where the side begins.
  for (int k = 0; k <= 8; ++k) {
    const double a = (3.14159265358979323846 / 2) * k / 8;  // a quarter round of 60 cm
    rounded.emplace_back(340 + 60 * std::sin(a), -60 + 60 * std::cos(a));
  }
  rounded.insert(rounded.end(), {{400, -400}, {0, -400}});
  const Case cases[] = {{"cylinder", {{0, 0}, {400, 0}, {400, -400}, {0, -400}}}, {"rounded rim", rounded}};
  AddBox(Vector(0, 0, -1050), Vector(5000, 5000, 50));  // the floor, its top 10 m below
  for (const Case& c : cases) {
    auto* table = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(Vector()));
    table->GetStaticMeshComponent()->SetStaticMesh(MakeRevolvedMesh(c.Profile, 48));
    for (int d = 0; d < 36; ++d) {
      // 48 segments give a seam every 7.5 degrees, and 3 + 10d is never a multiple of that.
      const double yaw = d * 10.0 + 3.0;  // off the mesh's own seams
      const Vector dir(std::cos(yaw * 3.14159265358979323846 / 180), std::sin(yaw * 3.14159265358979323846 / 180), 0);
      // Moves without a sweep, as the table would otherwise block the way back up from the floor.
      // Velocity and mode are reset too, so no direction inherits the last walk.
      Char->SetActorLocation(Vector(0, 0, kHalfHeight + 5), false, nullptr, true);
      Move->Velocity = Vector();
      Move->SetMovementMode(MovementMode::Falling);
      World.StepSeconds(0.3f);
      ASSERT_TRUE(Move->IsMovingOnGround()) << c.Name;
      // The rim is about 2.4 s away and the 10 m fall takes 1.3 s, leaving some 2 s for slowing at
      // the edge.
      Walk(dir, 6.0f);
      EXPECT_TRUE(Move->IsMovingOnGround()) << c.Name << " yaw " << yaw;
      EXPECT_NEAR(BaseZ(), -1000, 3.0) << c.Name << " yaw " << yaw;
    }
    // The floor is shared by both cases, but this table must go, or the next one would stand
    // inside it and its rounded rim would never be tested.
    table->Destroy();
  }
}

}  // namespace
