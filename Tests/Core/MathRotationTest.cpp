// Rotators, quaternions and transforms: the axis convention, round trips and composition.
#include <cstdlib>

#include <gtest/gtest.h>

#include "Core/Math/MathUtil.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"

namespace {
// Checks that rotators, quaternions and transforms describe the same rotations and combine in the
// expected order. A table of known axes fixes the convention first, and the later tests compare
// one representation with another or undo an operation and look for the starting value. Vectors
// are compared through a shared tolerance check, because trigonometry rarely gives exact results.
// Random inputs come after a fixed std::srand call, so a failure can be repeated.
void ExpectNear(const Vector& a, const Vector& b, double tol = 1e-9) {
  EXPECT_TRUE(a.Equals(b, tol)) << a.ToString() << " vs " << b.ToString();
}

// Sine and cosine of 45 degrees. It must be defined above the table, since globals in one source
// file are initialized in order.
const double H = std::sqrt(0.5);

// The rotator lists pitch, yaw and roll in degrees, and the three vectors are where the X, Y and Z
// axes end up.
struct AxesCase {
  Rotator R;
  Vector Forward, Right, Up;
};

// The entry {0, 90, 90} shows the order of the angles. The roll first turns up from +Z to +Y, and
// the yaw then carries it to -X.
const AxesCase AxesCases[] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     {{0, 90, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 180, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, -90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 45, 0}, {H, H, 0}, {-H, H, 0}, {0, 0, 1}},   {{90, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{-90, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  {{45, 0, 0}, {H, 0, H}, {0, 1, 0}, {-H, 0, H}},
    {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{0, 90, 90}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
    {{90, 90, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
};

// Pitch is drawn from the full circle too, so some results lie beyond straight up or down and have
// a second set of angles for the same rotation.
Rotator RandomRotator() {
  return {Math::FRandRange(-180, 180), Math::FRandRange(-180, 180), Math::FRandRange(-180, 180)};
}
}  // namespace

TEST(RotatorAxes, ForwardRightUpFollowTheWorldConvention) {
  for (const AxesCase& c : AxesCases) {
    SCOPED_TRACE(c.R.ToString());
    ExpectNear(c.R.Vector(), c.Forward);
    ExpectNear(c.R.GetForwardVector(), c.Forward);
    ExpectNear(c.R.GetRightVector(), c.Right);
    ExpectNear(c.R.GetUpVector(), c.Up);
    // The quaternion must give the same axes as the rotator's own functions, so callers can use
    // either form.
    const Quat q = c.R.Quaternion();
    ExpectNear(q.GetForwardVector(), c.Forward);
    ExpectNear(q.GetRightVector(), c.Right);
    ExpectNear(q.GetUpVector(), c.Up);
    // The axes form a left-handed set: right = up x forward.
    ExpectNear(Vector::Cross(c.Up, c.Forward), c.Right);
  }
}

TEST(RotatorAxes, RotateAndUnrotateAreInverse) {
  std::srand(7);
  for (int i = 0; i < 200; ++i) {
    const Rotator r = RandomRotator();
    const Vector v{Math::FRandRange(-50, 50), Math::FRandRange(-50, 50), Math::FRandRange(-50, 50)};
    // Undoing a rotation must return the starting vector, and the two lines below check that the
    // quaternion agrees in both directions.
    ExpectNear(r.UnrotateVector(r.RotateVector(v)), v, 1e-9);
    ExpectNear(r.Quaternion().RotateVector(v), r.RotateVector(v), 1e-9);
    ExpectNear(r.Quaternion().UnrotateVector(v), r.UnrotateVector(v), 1e-9);
  }
}

TEST(RotatorAxes, NormalizeAndClampAxis) {
  struct Case {
    double In, Normalized, Clamped;
  };
  // Normalizing gives angles above -180 and up to 180, so -180 becomes 180. Clamping gives angles
  // from 0 up to but not including 360. Adding 360 to -1e-20 would round to exactly 360, so that
  // input has to come out as 0.
  const Case cases[] = {{0, 0, 0},   {180, 180, 180},   {-180, 180, 180}, {190, -170, 190}, {-190, 170, 170},
                        {360, 0, 0}, {720.5, 0.5, 0.5}, {-1e-20, 0, 0},   {-90, -90, 270},  {540, 180, 180}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Rotator::NormalizeAxis(c.In), c.Normalized) << c.In;
    EXPECT_DOUBLE_EQ(Rotator::ClampAxis(c.In), c.Clamped) << c.In;
  }
  EXPECT_TRUE(Rotator(10, 370, -350).GetNormalized().Equals({10, 10, 10}, 1e-9));
  // Angles are compared around the circle: 179.99999 and -180 are only 0.00001 degrees apart.
  EXPECT_TRUE(Rotator(0, 179.99999, 0).Equals({0, -180, 0}, 1e-3));
}

TEST(VectorRotation, DirectionToRotatorAndBack) {
  struct Case {
    Vector Dir;
    Rotator Expected;
  };
  // Length plays no part, and roll is 0 because a direction alone can't define it. The zero vector
  // gives the zero rotator.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}},  {{0, 1, 0}, {0, 90, 0}},   {{-1, 0, 0}, {0, 180, 0}}, {{0, -2, 0}, {0, -90, 0}},
      {{1, 0, 1}, {45, 0, 0}}, {{0, 0, -3}, {-90, 0, 0}}, {{1, 1, 0}, {0, 45, 0}},   {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.Dir.Rotation().Equals(c.Expected, 1e-9)) << c.Dir.ToString();
    // A zero vector has no direction to recover, so the way back is skipped for it.
    if (!c.Dir.IsNearlyZero()) ExpectNear(c.Dir.Rotation().Vector(), c.Dir.GetSafeNormal());
  }
}

TEST(QuatRoundTrip, RotatorToQuatToRotatorKeepsTheRotation) {
  // The fixed list gathers the hard cases: exactly at the poles, just beside them, and half turns
  // of yaw and roll.
  std::vector<Rotator> rotators = {{0, 0, 0},        {30, 60, 90},       {-45, 170, -20},   {89.9, 10, 5},
                                   {-89.9, -70, 33}, {90, 0, 0},         {-90, 0, 0},       {90, 45, 10},
                                   {-90, 120, -30},  {89.99999, 20, 40}, {-89.99999, 5, 1}, {0, 180, 180}};
  std::srand(3);
  for (int i = 0; i < 300; ++i) rotators.push_back(RandomRotator());
  for (const Rotator& r : rotators) {
    SCOPED_TRACE(r.ToString());
    const Quat q = r.Quaternion();
    EXPECT_NEAR(q.SizeSquared(), 1.0, 1e-12);
    const Rotator back = q.Rotator();
    // Same rotation, whatever the angles (at the poles yaw and roll trade off).
    EXPECT_TRUE(back.Quaternion().Equals(q, 1e-6)) << back.ToString();
    ExpectNear(back.GetForwardVector(), r.GetForwardVector(), 1e-6);
    ExpectNear(back.GetRightVector(), r.GetRightVector(), 1e-6);
    // Away from the poles the angles themselves come back (pitch kept within [-90, 90]).
    if (std::fabs(r.Pitch) < 89.0) {
      EXPECT_TRUE(back.Equals(r, 1e-6)) << back.ToString();
    }
  }
}

TEST(QuatOps, CompositionAppliesTheRightOperandFirst) {
  // The axis and angle constructor takes radians, while rotators take degrees.
  const Quat yaw90({0, 0, 1}, Math::HalfPi);
  const Quat pitchUp = Rotator(90, 0, 0).Quaternion();
  ExpectNear(yaw90.RotateVector({1, 0, 0}), {0, 1, 0});
  // pitch first: x goes up and stays up under the yaw; yaw first: x goes to y, pitch leaves it
  ExpectNear((yaw90 * pitchUp).RotateVector({1, 0, 0}), {0, 0, 1});
  ExpectNear((pitchUp * yaw90).RotateVector({1, 0, 0}), {0, 1, 0});
  // A rotator is yaw after pitch after roll.
  const Rotator r(20, 30, 40);
  // Read from right to left, this is roll, then pitch, then yaw.
  const Quat composed =
      Rotator(0, 30, 0).Quaternion() * Rotator(20, 0, 0).Quaternion() * Rotator(0, 0, 40).Quaternion();
  EXPECT_TRUE(composed.Equals(r.Quaternion(), 1e-12));
  EXPECT_TRUE((r.Quaternion() * r.Quaternion().Inverse()).Equals(Quat::Identity, 1e-12));
}

TEST(QuatOps, FindBetweenNormalsTakesAOntoB) {
  // The pairs include equal and opposite vectors. For opposite ones the cross product is zero, so
  // it can't supply the rotation axis and another perpendicular one must be used.
  const Vector pairs[][2] = {{{0, 0, 1}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 1}, {0, 0.6, 0.8}},
                             {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {H, 0, H}}};
  for (const auto& p : pairs) {
    const Quat q = Quat::FindBetweenNormals(p[0], p[1]);
    EXPECT_NEAR(q.SizeSquared(), 1.0, 1e-12);
    ExpectNear(q.RotateVector(p[0]), p[1], 1e-9);
  }
  // The shortest arc: the axis is perpendicular to both, so it leaves a x b alone.
  const Vector a{0, 0, 1}, b{0, 0.6, 0.8};
  // This gives (-0.6, 0, 0), which lies on the rotation axis and therefore must not move.
  const Vector axis = Vector::Cross(a, b);
  ExpectNear(Quat::FindBetweenNormals(a, b).RotateVector(axis), axis, 1e-12);
}

TEST(TransformOps, PositionIsScaledThenRotatedThenTranslated) {
  // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (100, 2, 0).
  // Directions skip the move, and the variant without scale keeps length 1.
  const Transform t(Rotator(0, 90, 0), {100, 0, 0}, {2, 2, 2});
  ExpectNear(t.TransformPosition({1, 0, 0}), {100, 2, 0});
  ExpectNear(t.TransformVector({1, 0, 0}), {0, 2, 0});
  ExpectNear(t.TransformVectorNoScale({1, 0, 0}), {0, 1, 0});
  ExpectNear(t.InverseTransformPosition({100, 2, 0}), {1, 0, 0});
  ExpectNear(t.InverseTransformVector({0, 2, 0}), {1, 0, 0});
  ExpectNear(Transform::Identity.TransformPosition({3, 4, 5}), {3, 4, 5});
}

TEST(TransformOps, CompositionAndInverse) {
  struct Case {
    Transform Child, Parent;
  };
  // The third child has a different scale on each axis and the rest are uniform, which decides
  // whether the Inverse check below runs.
  const Case cases[] = {
      {Transform(Rotator(0, 90, 0), {10, 0, 0}), Transform(Rotator(0, 0, 0), {0, 0, 100})},
      {Transform(Rotator(30, 20, 10), {5, -3, 2}, {2, 2, 2}),
       Transform(Rotator(-10, 140, 60), {100, 50, -20}, {0.5, 0.5, 0.5})},
      {Transform(Rotator(0, 0, 45), {0, 0, 0}, {1, 2, 3}), Transform(Rotator(0, -90, 0), {7, 8, 9})},
      {Transform(Rotator(80, -170, 5), {1, 1, 1}, {3, 3, 3}), Transform(Rotator(-45, 45, 0), {0, 0, 0}, {2, 2, 2})},
  };
  const Vector points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, -2, 7}};
  for (const Case& c : cases) {
    // The left operand is applied first here, the reverse of the quaternion product. Swapping the
    // two would place the child wrongly.
    const Transform world = c.Child * c.Parent;
    for (const Vector& p : points) {
      ExpectNear(world.TransformPosition(p), c.Parent.TransformPosition(c.Child.TransformPosition(p)), 1e-9);
      if (world.Scale3D.X == world.Scale3D.Y && world.Scale3D.Y == world.Scale3D.Z)  // Inverse needs uniform scale
        ExpectNear(world.Inverse().TransformPosition(world.TransformPosition(p)), p, 1e-9);
      // This direct way back is also expected to work for the non-uniform scale, so it stands
      // outside the condition.
      ExpectNear(world.InverseTransformPosition(world.TransformPosition(p)), p, 1e-9);
    }
    // Taking the parent out of the combined transform must give back the child, including its
    // scale.
    EXPECT_TRUE(world.GetRelativeTransform(c.Parent).Equals(c.Child, 1e-9));
    EXPECT_TRUE((c.Parent * c.Parent.Inverse()).Equals(Transform::Identity, 1e-9));
  }
  // A child one unit forward of a parent that faces +y sits one unit along +y.
  const Transform parent(Rotator(0, 90, 0), {0, 0, 0});
  ExpectNear((Transform(Vector{1, 0, 0}) * parent).GetLocation(), {0, 1, 0});
  // Both turns are about the vertical axis, so they simply add up: 10 + 90 = 100.
  EXPECT_TRUE((Transform(Rotator(0, 10, 0), {}) * parent).Rotator().Equals({0, 100, 0}, 1e-9));
}
