// Decals spawned into the world: where they stand, their fade over the last
// second of the life span, and their end with their actor.
#include <gtest/gtest.h>

#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/DecalComponent.h"
#include "Framework/GameplayStaticsRender.h"
#include "Render/Material.h"
#include "TestWorld.h"

namespace {

// Follows one decal with a life span of 3 seconds: full strength up to 2 s, half faded at 2.5 s,
// and its actor gone by 3.1 s.
TEST(Decal, SpawnedDecalFadesOverItsLastSecondAndIsGoneAtItsLifeSpan) {
  TestWorld test;
  test.Load("/Game/Tests/Decals", R"({"actors": []})");
  auto* mark = NewObject<Material>();
  DecalComponent* decal = GameplayStatics::SpawnDecalAtLocation(test.GetWorld(), mark, Vector(10, 20, 30),
                                                                Vector(100, 0, 50), Rotator(-90, 0, 0), 3.0f);
  ASSERT_NE(decal, nullptr);
  // A weak pointer can still be asked once the actor is destroyed, when decal itself must no
  // longer be used.
  const WeakObjectPtr<Actor> holder(decal->GetOwner());
  EXPECT_EQ(decal->GetDecalMaterial(), mark);
  EXPECT_EQ(decal->GetComponentLocation(), Vector(100, 0, 50));
  // Pointing down: the 10 cm depth runs along z.
  const Box bounds = decal->GetBounds();
  // The size given is half of each side, so 10 becomes 20 along z and 20 becomes 40 along y.
  EXPECT_NEAR(bounds.Max.Z - bounds.Min.Z, 20.0, 1e-6);
  EXPECT_NEAR(bounds.Max.Y - bounds.Min.Y, 40.0, 1e-6);
  struct Moment {
    float At;
    float Alpha;
  };
  const Moment moments[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {2.5f, 0.5f}};
  float now = 0;
  for (const Moment& m : moments) {
    // The moments count from the spawn, so each pass steps only the difference: 1, 1 and then 0.5
    // seconds. During the fade one 0.05 s step changes alpha by 0.05, more than the tolerance
    // allows.
    test.StepSeconds(m.At - now, 0.05f);
    now = m.At;
    ASSERT_TRUE(holder.IsValid()) << "at " << m.At;
    EXPECT_NEAR(decal->GetFadeAlpha(), m.Alpha, 0.03f) << "at " << m.At;
  }
  test.StepSeconds(0.6f, 0.05f);
  EXPECT_FALSE(holder.IsValid()) << "gone after its life span";
}

TEST(Decal, WithoutALifeSpanItStaysAndWithoutAWorldNothingSpawns) {
  TestWorld test;
  test.Load("/Game/Tests/Decals", R"({"actors": []})");
  // Neither a material nor a life span is given, and the decal must still spawn.
  DecalComponent* decal =
      GameplayStatics::SpawnDecalAtLocation(test.GetWorld(), nullptr, Vector(5, 5, 5), Vector(0, 0, 0));
  ASSERT_NE(decal, nullptr);
  const WeakObjectPtr<Actor> holder(decal->GetOwner());
  test.StepSeconds(30.0f, 0.5f);
  EXPECT_TRUE(holder.IsValid());
  EXPECT_FLOAT_EQ(decal->GetFadeAlpha(), 1.0f);
  EXPECT_EQ(GameplayStatics::SpawnDecalAtLocation(nullptr, nullptr, Vector(5, 5, 5), Vector(0, 0, 0)), nullptr);
}

}  // namespace
