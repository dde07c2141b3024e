// The world's collision queries over level actors: hit results, query
// params, collision switches and profiles, moves in the same frame, hidden
// actors and degenerate meshes.
#include <gtest/gtest.h>

#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/PhysicsScene.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

class CollisionWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { World.Load("/Game/Tests/Collision", R"({"actors": []})"); }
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
  StaticMeshActor* box = AddBox(Vector(300, 0, 0), Vector(50, 50, 50), Vector(40, 40, 40));
  HitResult hit;
  ASSERT_TRUE(TraceX(hit));
  EXPECT_TRUE(hit.bBlockingHit);
  EXPECT_EQ(hit.GetActor(), box);
  EXPECT_EQ(hit.GetComponent(), box->GetStaticMeshComponent());
  EXPECT_NEAR(hit.ImpactPoint.X, 260.0, 1e-3);  // simple box
  EXPECT_NEAR(hit.Distance, 260.0f, 1e-3);
  EXPECT_NEAR(hit.ImpactNormal.X, -1.0, 1e-5);
  ASSERT_TRUE(TraceX(hit, CollisionQueryParams("Complex", true)));
  EXPECT_NEAR(hit.ImpactPoint.X, 250.0, 1e-3);  // triangles
  EXPECT_NEAR(hit.Time, 0.25f, 1e-5);
}

TEST_F(CollisionWorldTest, IgnoredActorsAndChannels) {
  StaticMeshActor* near = AddBox(Vector(300, 0, 0), Vector(50, 50, 50), Vector(50, 50, 50));
  StaticMeshActor* far = AddBox(Vector(600, 0, 0), Vector(50, 50, 50), Vector(50, 50, 50));
  HitResult hit;
  CollisionQueryParams params("CVNTest");
  params.AddIgnoredActor(near);
  ASSERT_TRUE(TraceX(hit, params));
  EXPECT_EQ(hit.GetActor(), far);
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
  for (const char* profile : {"NoCollision", "OverlapAll"}) {
    box->GetStaticMeshComponent()->SetCollisionProfileName(profile);
    EXPECT_FALSE(TraceX(hit)) << profile;
  }
  box->GetStaticMeshComponent()->SetCollisionProfileName("BlockAll");
  box->SetActorLocation(Vector(500, 0, 0));
  ASSERT_TRUE(TraceX(hit));
  EXPECT_NEAR(hit.ImpactPoint.X, 450.0, 1e-3);
  box->SetActorLocation(Vector(500, 500, 0));
  EXPECT_FALSE(TraceX(hit));
  box->Destroy();
  World.Step();
  EXPECT_FALSE(TraceX(hit));
}

TEST_F(CollisionWorldTest, OverlapBlockingTestWithCapsule) {
  AddBox(Vector(0, 0, -50), Vector(500, 500, 50), Vector(500, 500, 50));
  const CollisionShape capsule = CollisionShape::MakeCapsule(28, 90);
  const ::World* w = World.GetWorld();
  EXPECT_FALSE(w->OverlapBlockingTestByChannel(Vector(0, 0, 95), Quat::Identity, ECollisionChannel::Pawn, capsule,
                                               CollisionQueryParams("LadderExit")));
  EXPECT_TRUE(w->OverlapBlockingTestByChannel(Vector(0, 0, 80), Quat::Identity, ECollisionChannel::Pawn, capsule,
                                              CollisionQueryParams("LadderExit")));
}

TEST_F(CollisionWorldTest, DegenerateMeshesAreSkipped) {
  auto* empty = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(Vector(300, 0, 0)));
  empty->GetStaticMeshComponent()->SetStaticMesh(NewObject<StaticMesh>(nullptr, nullptr, "Empty"));
  AddBox(Vector(300, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0));
  HitResult hit;
  EXPECT_FALSE(TraceX(hit));
  EXPECT_FALSE(TraceX(hit, CollisionQueryParams("Complex", true)));
}

}  // namespace
