// The camera's frustum: which boxes and spheres it keeps, for a camera
// looking along +x and one turned to look along +y.
#include <gtest/gtest.h>

#include "Render/ViewFrustum.h"

namespace {

struct BoxCase {
  const char* What;
  Vector Center;
  bool bVisible;
};

TEST(ViewFrustum, KeepsBoxesInsideAndDropsThoseBehindBesideAndBeyond) {
  // 90 degrees across, square: the edges run at 45 degrees.
  const ViewFrustum frustum(Vector(0, 0, 0), Rotator(0, 0, 0), 90.0f, 1.0, 10.0, 10000.0);
  const Vector extent(10, 10, 10);
  const BoxCase cases[] = {
      {"straight ahead", {500, 0, 0}, true},
      {"behind", {-500, 0, 0}, false},
      {"just inside the right edge", {500, 495, 0}, true},
      {"beyond the right edge", {500, 530, 0}, false},
      {"beyond the left edge", {500, -530, 0}, false},
      {"above the top edge", {500, 0, 530}, false},
      {"below the bottom edge", {500, 0, -530}, false},
      {"straddling the near plane", {5, 0, 0}, true},
      {"past the far plane", {10100, 0, 0}, false},
      {"around the camera", {0, 0, 0}, true},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(frustum.IntersectsBox(Box::BuildAABB(c.Center, extent)), c.bVisible) << c.What;
  }
  EXPECT_TRUE(frustum.IntersectsBox(Box())) << "an empty box is never culled";
  EXPECT_TRUE(frustum.IntersectsSphere(Vector(500, 530, 0), 40.0));
  EXPECT_FALSE(frustum.IntersectsSphere(Vector(500, 600, 0), 40.0));
}

TEST(ViewFrustum, FollowsTheCameraAndTheWidescreenAspect) {
  // From (100, 100, 0) looking along +y, 16:9: wider than tall.
  const ViewFrustum frustum(Vector(100, 100, 0), Rotator(0, 90, 0), 90.0f, 16.0 / 9.0, 10.0, 10000.0);
  const Vector extent(5, 5, 5);
  EXPECT_TRUE(frustum.IntersectsBox(Box::BuildAABB({100, 600, 0}, extent)));
  EXPECT_FALSE(frustum.IntersectsBox(Box::BuildAABB({600, 100, 0}, extent))) << "off to the side";
  // Half a height of tan(45)/(16/9) * 500 = 281: 400 up is out, 400 sideways is in.
  EXPECT_FALSE(frustum.IntersectsBox(Box::BuildAABB({100, 600, 400}, extent)));
  EXPECT_TRUE(frustum.IntersectsBox(Box::BuildAABB({-300, 600, 0}, extent)));
  EXPECT_EQ(frustum.Forward.Y > 0.99, true);
}

}  // namespace
