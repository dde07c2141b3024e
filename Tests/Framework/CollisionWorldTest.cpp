// The world's collision queries over level actors: hit results, query
// params, collision switches and profiles, moves in the same frame, hidden
// actors and degenerate meshes.
#include <gtest/gtest.h>

#include "Framework/Character.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/PhysicsScene.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

// Gives each test a fresh level without actors, to which the test adds its own boxes. The traces
// run from the origin to x 1000, so a hit's distance equals its x, and its time is that x divided
// by 1000.
class CollisionWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { World.Load("/Game/Tests/Collision", R"({"actors": []})"); }
  // Extents are half sizes: a box centred at x 300 with an extent of 50 has its near face at 250.
  // The drawn triangles and the simple collision box are sized apart, so a test can tell which of
  // the two a query met.
  StaticMeshActor* AddBox(const Vector& centre, const Vector& extent, const Vector& simpleExtent) {
    auto* a = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(centre));
    a->GetStaticMeshComponent()->SetStaticMesh(MakeBoxMesh(extent, simpleExtent));
    return a;
  }
  bool TraceX(HitResult& hit, const CollisionQueryParams& params = CollisionQueryParams::DefaultQueryParam,
              ECollisionChannel channel = ECollisionChannel::Visibility) {
    return World.GetWorld()->LineTraceSingleByChannel(hit, Vector(0, 0, 0), Vector(1000, 0, 0), channel, params);
  }
  TestWorld World;
};

TEST_F(CollisionWorldTest, TraceReportsActorComponentAndImpact) {
  // The simple box is smaller than the mesh on purpose: its near face is at 300 - 40 = 260, that
  // of the triangles at 300 - 50 = 250.
  StaticMeshActor* box = AddBox(Vector(300, 0, 0), Vector(50, 50, 50), Vector(40, 40, 40));
  HitResult hit;
  ASSERT_TRUE(TraceX(hit));
  EXPECT_TRUE(hit.bBlockingHit);
  EXPECT_EQ(hit.GetActor(), box);
  EXPECT_EQ(hit.GetComponent(), box->GetStaticMeshComponent());
  EXPECT_NEAR(hit.ImpactPoint.X, 260.0, 1e-3);  // simple box
  EXPECT_NEAR(hit.Distance, 260.0f, 1e-3);
  EXPECT_NEAR(hit.ImpactNormal.X, -1.0, 1e-5);
  // The second argument asks for the triangles in place of the simple box.
  ASSERT_TRUE(TraceX(hit, CollisionQueryParams("Complex", true)));
  EXPECT_NEAR(hit.ImpactPoint.X, 250.0, 1e-3);  // triangles
  EXPECT_NEAR(hit.Time, 0.25f, 1e-5);
}

TEST_F(CollisionWorldTest, IgnoredActorsAndChannels) {
  // Both boxes lie on the ray and the near one would be hit first, so a hit on the far one proves
  // that the near one was passed over.
  StaticMeshActor* near = AddBox(Vector(300, 0, 0), Vector(50, 50, 50), Vector(50, 50, 50));
  StaticMeshActor* far = AddBox(Vector(600, 0, 0), Vector(50, 50, 50), Vector(50, 50, 50));
  HitResult hit;
  CollisionQueryParams params("CVNTest");
  params.AddIgnoredActor(near);
  ASSERT_TRUE(TraceX(hit, params));
  EXPECT_EQ(hit.GetActor(), far);
  // From here on nothing is ignored by the query. The profile alone lets the Visibility trace
  // through, while the Camera trace still stops at the same box.
  near->GetStaticMeshComponent()->SetCollisionProfileName("InvisibleWall");
  ASSERT_TRUE(TraceX(hit));
  EXPECT_EQ(hit.GetActor(), far);
  ASSERT_TRUE(TraceX(hit, CollisionQueryParams::DefaultQueryParam, ECollisionChannel::Camera));
  EXPECT_EQ(hit.GetActor(), near);
}

TEST_F(CollisionWorldTest, SwitchesProfilesHiddenAndMovesTakeEffectAtOnce) {
  StaticMeshActor* box = AddBox(Vector(300, 0, 0), Vector(50, 50, 50), Vector(50, 50, 50));
  HitResult hit;
  box->SetActorHiddenInGame(true);
  EXPECT_TRUE(TraceX(hit)) << "hidden actors still collide";
  box->SetActorEnableCollision(false);
  EXPECT_FALSE(TraceX(hit));
  box->SetActorEnableCollision(true);
  EXPECT_TRUE(TraceX(hit));
  // An overlap is not a blocking hit, so OverlapAll gives false here just as NoCollision does.
  for (const char* profile : {"NoCollision", "OverlapAll"}) {
    box->GetStaticMeshComponent()->SetCollisionProfileName(profile);
    EXPECT_FALSE(TraceX(hit)) << profile;
  }
  // Blocking has to be back before the moves, or the misses further down would prove nothing about
  // the box's position.
  box->GetStaticMeshComponent()->SetCollisionProfileName("BlockAll");
  // No step runs between the move and the trace, so the query itself must see the new place: 500 -
  // 50 = 450.
  box->SetActorLocation(Vector(500, 0, 0));
  ASSERT_TRUE(TraceX(hit));
  EXPECT_NEAR(hit.ImpactPoint.X, 450.0, 1e-3);
  // The box now spans y 450 to 550, well clear of the ray at y 0.
  box->SetActorLocation(Vector(500, 500, 0));
  EXPECT_FALSE(TraceX(hit));
  box->Destroy();
  World.Step();
  EXPECT_FALSE(TraceX(hit));
}

TEST_F(CollisionWorldTest, OverlapBlockingTestWithCapsule) {
  // The floor's top is at z 0. The capsule reaches 90 down from its centre, so at z 95 it clears
  // the floor by 5 and at z 80 it sinks in by 10.
  AddBox(Vector(0, 0, -50), Vector(500, 500, 50), Vector(500, 500, 50));
  const CollisionShape capsule = CollisionShape::MakeCapsule(28, 90);
  // The leading :: is needed because the fixture's member World hides the class of that name.
  const ::World* w = World.GetWorld();
  EXPECT_FALSE(w->OverlapBlockingTestByChannel(Vector(0, 0, 95), Quat::Identity, ECollisionChannel::Pawn, capsule,
                                               CollisionQueryParams("LadderExit")));
  EXPECT_TRUE(w->OverlapBlockingTestByChannel(Vector(0, 0, 80), Quat::Identity, ECollisionChannel::Pawn, capsule,
                                              CollisionQueryParams("LadderExit")));
}

TEST_F(CollisionWorldTest, DegenerateMeshesAreSkipped) {
  auto* empty = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(Vector(300, 0, 0)));
  // Two kinds of degenerate mesh stand on the ray: this one has no geometry at all, the next has a
  // box of zero size. Neither may yield a hit, from simple shapes or from triangles.
  empty->GetStaticMeshComponent()->SetStaticMesh(NewObject<StaticMesh>(nullptr, nullptr, "Empty"));
  AddBox(Vector(300, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0));
  HitResult hit;
  EXPECT_FALSE(TraceX(hit));
  EXPECT_FALSE(TraceX(hit, CollisionQueryParams("Complex", true)));
}

// A level of a floor and a wall across +x whose profile the level file sets;
// a character walks at the wall.
TEST(LevelCollisionProfile, ALevelsNoCollisionWallBlocksNeitherTracesNorThePawn) {
  struct Case {
    const char* Profile;
    bool bBlocks;
  };
  // The BlockAll case is the control: it shows that the ray and the walk do reach the wall, so
  // passing it under NoCollision means something.
  for (const Case& c : {Case{"NoCollision", false}, Case{"BlockAll", true}}) {
    SCOPED_TRACE(c.Profile);
    TestWorld world;
    world.Load("/Game/Tests/Profiles", std::string(R"({"actors": [
      {"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, -50], "scale": [100, 100, 1],
       "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
      {"class": "StaticMeshActor", "name": "Wall", "location": [300, 0, 100], "scale": [0.5, 20, 2],
       "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube",
                                             "CollisionProfileName": ")") +
                                           c.Profile + R"("}}}]})");
    HitResult hit;
    const bool traced = world.GetWorld()->LineTraceSingleByChannel(hit, Vector(0, 0, 100), Vector(1000, 0, 100),
                                                                   ECollisionChannel::Visibility,
                                                                   CollisionQueryParams::DefaultQueryParam);
    EXPECT_EQ(traced, c.bBlocks);

    auto* walker = world.GetWorld()->SpawnActor<Character>(nullptr, Transform(Vector(0, 0, 95)));
    ASSERT_NE(walker, nullptr);
    if (Pawn* old = world.GetPawn()) old->Destroy();
    world.GetPlayerController()->Possess(walker);
    // Three seconds of walking, with the input given anew before each step. To get past x 300 the
    // walker must average more than 100 cm/s.
    for (int i = 0; i < 180; ++i) {
      walker->AddMovementInput(Vector(1, 0, 0), 1.0f);
      world.Step(1.0f / 60.0f);
    }
    // The wall is centred at x 300, so a blocked walker ends short of that and an unblocked one
    // beyond it.
    EXPECT_EQ(walker->GetActorLocation().X < 300, c.bBlocks) << walker->GetActorLocation().X;
  }
}

}  // namespace
