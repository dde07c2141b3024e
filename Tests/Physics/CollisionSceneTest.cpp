// The collision world on its own: traces, sweeps, overlaps, filters, moving
// bodies and degenerate geometry.
#include <gtest/gtest.h>

#include "Physics/CollisionScene.h"

namespace {

// Each test fills its own CollisionScene with bodies from the small geometry helpers, runs line
// traces, sweeps or overlaps against it, and compares the hits with distances worked out by hand.
// Geometry is given in the body's local space and placed by the transform passed to AddBody, which
// returns a non-zero handle, or 0 when it refuses the geometry. The owners are told apart by
// address alone; their values play no part.
int OwnerA = 1;
int OwnerB = 2;

// The extent is half the size: {50, 50, 50} placed at x = 200 spans 150 to 250.
CollisionGeometry BoxGeometry(const Vector& extent) {
  CollisionGeometry g;
  g.Boxes.push_back({Vector(), Quat::Identity, extent});
  return g;
}

// A square of two triangles in the z = 0 plane, 2 * half wide.
CollisionGeometry Quad(double half) {
  CollisionGeometry g;
  g.Vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
  // Both triangles run counter-clockwise seen from above, and the complex trace further down
  // expects their normal to point to +z.
  g.Indices = {0, 1, 2, 0, 2, 3};
  return g;
}

// Type and responses keep their defaults, which block the queries in these tests unless a test
// changes them.
CollisionBodySettings Blocking(void* owner) {
  CollisionBodySettings s;
  s.Owner = owner;
  return s;
}

}  // namespace

TEST(CollisionScene, LineTraceReportsDistanceNormalAndOwner) {
  CollisionScene scene;
  ASSERT_NE(scene.AddBody(BoxGeometry({50, 50, 50}), Transform(Vector(200, 0, 0)), Blocking(&OwnerA)), 0u);
  CollisionQueryFilter f;
  CollisionQueryHit hit;
  ASSERT_TRUE(scene.LineTrace(Vector(0, 0, 0), Vector(400, 0, 0), f, hit));
  // The near face lies at 200 - 50 = 150. Time is the fraction of the whole line, 150 / 400 =
  // 0.375.
  EXPECT_NEAR(hit.Distance, 150.0, 1e-3);
  EXPECT_NEAR(hit.Time, 150.0 / 400.0, 1e-5);
  EXPECT_NEAR(hit.ImpactPoint.X, 150.0, 1e-3);
  EXPECT_NEAR(hit.ImpactNormal.X, -1.0, 1e-5);
  EXPECT_EQ(hit.Owner, &OwnerA);
  // This line ends at x = 100, 50 short of the face: a trace is a segment and does not reach past
  // its end.
  EXPECT_FALSE(scene.LineTrace(Vector(0, 0, 0), Vector(100, 0, 0), f, hit));
}

TEST(CollisionScene, SimpleAndComplexGeometryAreTracedApart) {
  // Triangles at z = 0 and a simple box above them: simple traces see the box, complex ones the triangles.
  CollisionGeometry g = Quad(100);
  g.Boxes.push_back({Vector(0, 0, 50), Quat::Identity, Vector(10, 10, 10)});
  CollisionScene scene;
  ASSERT_NE(scene.AddBody(g, Transform::Identity, Blocking(&OwnerA)), 0u);
  CollisionQueryFilter f;
  CollisionQueryHit hit;
  ASSERT_TRUE(scene.LineTrace(Vector(0, 0, 100), Vector(0, 0, -100), f, hit));
  // The box is centred at z = 50 with half size 10, so its top is at 60. The complex trace below
  // passes through it and stops at the triangles.
  EXPECT_NEAR(hit.ImpactPoint.Z, 60.0, 1e-3);
  f.bTraceComplex = true;
  ASSERT_TRUE(scene.LineTrace(Vector(0, 0, 100), Vector(0, 0, -100), f, hit));
  EXPECT_NEAR(hit.ImpactPoint.Z, 0.0, 1e-3);
  EXPECT_NEAR(hit.ImpactNormal.Z, 1.0, 1e-5);
}

TEST(CollisionScene, FiltersByResponseAndIgnoredOwner) {
  CollisionScene scene;
  CollisionBodySettings near = Blocking(&OwnerA);
  // Only the nearer box ignores Camera, so a camera trace must go through it and report the
  // farther one.
  near.Responses.Set(ECollisionChannel::Camera, ECollisionResponse::Ignore);
  scene.AddBody(BoxGeometry({10, 10, 10}), Transform(Vector(100, 0, 0)), near);
  scene.AddBody(BoxGeometry({10, 10, 10}), Transform(Vector(300, 0, 0)), Blocking(&OwnerB));
  CollisionQueryHit hit;
  CollisionQueryFilter f;
  f.Channel = ECollisionChannel::Camera;
  ASSERT_TRUE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  EXPECT_EQ(hit.Owner, &OwnerB);
  // On Visibility the nearer box blocks again, so this time only the owner filter can make the
  // trace skip it.
  f.Channel = ECollisionChannel::Visibility;
  f.IgnoreOwner = [](void* o) { return o == &OwnerA; };
  ASSERT_TRUE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  EXPECT_EQ(hit.Owner, &OwnerB);
  // The querier's responses must block the body's type too.
  CollisionResponseContainer querier;
  // Both boxes would block the Pawn channel, but a querier that merely overlaps WorldStatic passes
  // through them. The filter keeps a pointer to the container, which must therefore outlive the
  // query.
  querier.Set(ECollisionChannel::WorldStatic, ECollisionResponse::Overlap);
  CollisionQueryFilter sweep;
  sweep.Channel = ECollisionChannel::Pawn;
  sweep.QuerierResponses = &querier;
  EXPECT_FALSE(scene.Sweep(Vector(), Vector(500, 0, 0), Quat::Identity, CollisionShape::MakeSphere(5), sweep, hit));
}

TEST(CollisionScene, MovedAndRemovedBodiesAreFollowed) {
  CollisionScene scene;
  const uint32_t h = scene.AddBody(BoxGeometry({10, 10, 10}), Transform(Vector(100, 0, 0)), Blocking(&OwnerA));
  CollisionQueryFilter f;
  CollisionQueryHit hit;
  ASSERT_TRUE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  scene.SetBodyTransform(h, Transform(Vector(200, 0, 0)));
  ASSERT_TRUE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  // The moved box has its near face at 200 - 10 = 190. A sphere of radius 5 then stops with its
  // centre near 185, and the tolerance of 0.2 leaves room for a small gap.
  EXPECT_NEAR(hit.Distance, 190.0, 1e-3);
  ASSERT_TRUE(scene.Sweep(Vector(), Vector(500, 0, 0), Quat::Identity, CollisionShape::MakeSphere(5), f, hit));
  EXPECT_NEAR(hit.Location.X, 185.0, 0.2);
  // Scaling rebuilds the shapes.
  scene.SetBodyTransform(h, Transform(Quat::Identity, Vector(200, 0, 0), Vector(2, 2, 2)));
  ASSERT_TRUE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  // Scale 2 doubles the half size to 20, which brings the face to 200 - 20 = 180.
  EXPECT_NEAR(hit.Distance, 180.0, 1e-3);
  scene.RemoveBody(h);
  // Line traces and sweeps are both checked, since a removed body must vanish from each kind of
  // query.
  EXPECT_FALSE(scene.LineTrace(Vector(), Vector(500, 0, 0), f, hit));
  EXPECT_FALSE(scene.Sweep(Vector(), Vector(500, 0, 0), Quat::Identity, CollisionShape::MakeSphere(5), f, hit));
}

TEST(CollisionScene, DegenerateGeometryIsSkipped) {
  CollisionScene scene;
  CollisionGeometry badIndices = Quad(10);
  // The quad has four vertices, so index 99 points outside the list and the whole body is refused.
  badIndices.Indices.back() = 99;
  CollisionGeometry flatConvex;
  // Four points in one plane enclose no volume and cannot form a convex solid.
  flatConvex.Convexes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}});
  // The remaining cases are a box with no thickness in x and a geometry without any shapes.
  const CollisionGeometry cases[] = {BoxGeometry({0, 10, 10}), CollisionGeometry{}, badIndices, flatConvex};
  for (const CollisionGeometry& g : cases) EXPECT_EQ(scene.AddBody(g, Transform::Identity, Blocking(&OwnerA)), 0u);
  EXPECT_EQ(scene.GetNumBodies(), 0u);
  CollisionQueryHit hit;
  EXPECT_FALSE(scene.LineTrace(Vector(0, 0, 10), Vector(0, 0, -10), CollisionQueryFilter{}, hit));
}

TEST(CollisionScene, FastCapsuleSweepStopsAtThinWall) {
  CollisionScene scene;
  // The wall is only 2 thick, from 499 to 501, while the sweep covers 2000. Testing the end
  // position alone would miss it.
  scene.AddBody(BoxGeometry({1, 200, 200}), Transform(Vector(500, 0, 0)), Blocking(&OwnerA));
  CollisionQueryFilter f;
  f.Channel = ECollisionChannel::Pawn;
  CollisionQueryHit hit;
  ASSERT_TRUE(
      scene.Sweep(Vector(0, 0, 0), Vector(2000, 0, 0), Quat::Identity, CollisionShape::MakeCapsule(28, 90), f, hit));
  EXPECT_NEAR(hit.Location.X, 500 - 1 - 28, 0.5);
  // The capsule touches at 500 - 1 - 28 = 471 and has to stop strictly before that, so the
  // reported location leaves a gap to the wall.
  EXPECT_LT(hit.Location.X, 500 - 1 - 28);
  EXPECT_NEAR(hit.Normal.X, -1.0, 1e-3);
  EXPECT_FALSE(hit.bStartPenetrating);
}

TEST(CollisionScene, CapsuleSweepDownOnTrianglesGivesFaceNormal) {
  CollisionScene scene;
  // A floor of triangles tilted 30 degrees about x.
  const Quat tilt(Vector(1, 0, 0), 30.0 * 3.14159265358979 / 180.0);
  scene.AddBody(Quad(500), Transform(tilt, Vector()), Blocking(&OwnerA));
  CollisionQueryHit hit;
  CollisionQueryFilter f;
  ASSERT_TRUE(
      scene.Sweep(Vector(0, 0, 300), Vector(0, 0, -300), Quat::Identity, CollisionShape::MakeCapsule(28, 90), f, hit));
  // A face tilted by 30 degrees has a normal with z = cos 30, about 0.866. The hit must report the
  // slope of the floor, not the upright direction of the capsule.
  EXPECT_NEAR(hit.ImpactNormal.Z, std::cos(30.0 * 3.14159265358979 / 180.0), 1e-3);
}

TEST(CollisionScene, OverlapAndPenetration) {
  CollisionScene scene;
  scene.AddBody(BoxGeometry({100, 100, 10}), Transform(Vector(0, 0, -10)), Blocking(&OwnerA));
  CollisionQueryFilter f;
  const CollisionShape capsule = CollisionShape::MakeCapsule(28, 90);
  // The box's top is at z = 0. The half height of 90 includes the round ends, so a capsule centred
  // at 95 has its lowest point at 5 and stays clear, while one at 80 reaches down to -10.
  EXPECT_FALSE(scene.OverlapBlocking(Vector(0, 0, 95), Quat::Identity, capsule, f));
  EXPECT_TRUE(scene.OverlapBlocking(Vector(0, 0, 80), Quat::Identity, capsule, f));
  Vector push;
  ASSERT_TRUE(scene.ComputePenetration(Vector(0, 0, 80), Quat::Identity, capsule, f, push));
  // The push is the shortest way out: 10 straight up for a capsule that is 10 deep.
  EXPECT_NEAR(push.Z, 10.0, 0.1);
  EXPECT_NEAR(push.X, 0.0, 1e-3);
  EXPECT_FALSE(scene.ComputePenetration(Vector(0, 0, 95), Quat::Identity, capsule, f, push));
}

TEST(CollisionScene, LineTraceHitsCapsules) {
  CollisionScene scene;
  CollisionGeometry g;
  g.Capsules.push_back({Vector(), 30, 90});
  scene.AddBody(g, Transform(Vector(200, 0, 0)), Blocking(&OwnerA));
  CollisionQueryHit hit;
  ASSERT_TRUE(scene.LineTrace(Vector(0, 0, 0), Vector(400, 0, 0), CollisionQueryFilter{}, hit));
  // The line meets the side at 200 - 30 = 170. The second trace runs down the axis and meets the
  // round top at 90, the full half height.
  EXPECT_NEAR(hit.Distance, 170.0, 1e-6);
  ASSERT_TRUE(scene.LineTrace(Vector(200, 0, 300), Vector(200, 0, 0), CollisionQueryFilter{}, hit));
  EXPECT_NEAR(hit.ImpactPoint.Z, 90.0, 1e-6);
  EXPECT_NEAR(hit.Normal.Z, 1.0, 1e-6);
}

TEST(CollisionScene, OnlyMovedTrianglesAreBuiltAgainAndCapsulesRebuildNothing) {
  CollisionScene scene;
  scene.AddBody(Quad(1000), Transform::Identity, Blocking(&OwnerA));
  const uint32_t box = scene.AddBody(BoxGeometry({10, 10, 10}), Transform(Vector(0, 0, 100)), Blocking(&OwnerB));
  CollisionGeometry capsule;
  capsule.Capsules.push_back({Vector(), 30, 90});
  const uint32_t pawn = scene.AddBody(capsule, Transform(Vector(500, 0, 100)), Blocking(&OwnerB));
  const CollisionQueryFilter f;
  CollisionQueryHit hit;
  // Traces straight down at the given x and writes into the shared hit, so each check of hit
  // refers to the latest call.
  auto down = [&](double x) { return scene.LineTrace(Vector(x, 0, 300), Vector(x, 0, -300), f, hit); };
  // The first trace lets the scene finish its initial building, so the counters read next are a
  // settled baseline.
  ASSERT_TRUE(down(0));
  const CollisionScene::TraceBuilds settled = scene.GetTraceBuilds();

  // The capsule is traced exactly: moving it every frame builds nothing.
  for (int i = 1; i <= 3; ++i) {
    scene.SetBodyTransform(pawn, Transform(Vector(500 + 100 * i, 0, 100)));
    ASSERT_TRUE(down(500 + 100 * i));
    // The capsule's centre is at 100 and its half height is 90, which puts its top at 190.
    EXPECT_NEAR(hit.ImpactPoint.Z, 190, 1e-3);
  }
  EXPECT_EQ(scene.GetTraceBuilds().Static, settled.Static);
  EXPECT_EQ(scene.GetTraceBuilds().Moving, settled.Moving);

  // The same place sent again is no move; the box's first move takes it out of the fixed
  // triangles, and later moves build only what moves.
  scene.SetBodyTransform(box, Transform(Vector(0, 0, 100)));
  ASSERT_TRUE(down(0));
  EXPECT_EQ(scene.GetTraceBuilds().Static, settled.Static);
  scene.SetBodyTransform(box, Transform(Vector(200, 0, 100)));
  ASSERT_TRUE(down(0));
  EXPECT_EQ(hit.Owner, &OwnerA) << "the floor where the box stood";
  const CollisionScene::TraceBuilds first = scene.GetTraceBuilds();
  EXPECT_GT(first.Static, settled.Static);
  for (int i = 1; i <= 3; ++i) {
    // The counter is read anew in each round, so every single move has to raise Moving, not just
    // the three together.
    const CollisionScene::TraceBuilds before = scene.GetTraceBuilds();
    scene.SetBodyTransform(box, Transform(Vector(200 + 50 * i, 0, 100)));
    ASSERT_TRUE(down(200 + 50 * i));
    EXPECT_EQ(hit.Owner, &OwnerB) << "a moved body above the floor is the nearer hit";
    // The box's top is at 100 + 10 = 110, above the floor at 0.
    EXPECT_NEAR(hit.ImpactPoint.Z, 110, 1e-3);
    EXPECT_GT(scene.GetTraceBuilds().Moving, before.Moving);
  }
  EXPECT_EQ(scene.GetTraceBuilds().Static, first.Static);
  // Below the floor the fixed hit is the nearer one.
  scene.SetBodyTransform(box, Transform(Vector(350, 0, -100)));
  ASSERT_TRUE(down(350));
  // The box's top is now at -90, so a trace from above must compare fixed and moving hits by
  // distance instead of preferring the moving one.
  EXPECT_EQ(hit.Owner, &OwnerA);
  EXPECT_NEAR(hit.ImpactPoint.Z, 0, 1e-3);
}
