// Vectors, boxes, colours, easing, noise and the random streams.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Math/Box.h"
#include "Core/Math/Color.h"
#include "Core/Math/MathUtil.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"

// Checks the numeric contracts of the math helpers against values worked out by hand, and sweeps
// many inputs where a property matters more than one value. Comparisons are exact where the result
// must be exact, such as a snap onto a target, and use a tolerance elsewhere. The stream tests
// compare against a recurrence written out separately, so they fix the sequence itself and not
// just its range. The global random functions share the state of std::rand, so those tests must
// seed it again before comparing draws.
TEST(VectorOps, SafeNormalsDropTinyVectorsAndFlattenFirst) {
  EXPECT_TRUE(Vector(3, 0, 4).GetSafeNormal().Equals({0.6, 0, 0.8}, 1e-15));
  EXPECT_EQ(Vector(1e-5, 0, 0).GetSafeNormal(), Vector::ZeroVector);  // squared length 1e-10
  // The squared length is 1e-6 here, so the cut-off for tiny vectors lies between 1e-10 and 1e-6.
  EXPECT_EQ(Vector(1e-3, 0, 0).GetSafeNormal(), Vector(1, 0, 0));
  EXPECT_TRUE(Vector(3, 4, 100).GetSafeNormal2D().Equals({0.6, 0.8, 0}, 1e-15));
  // The height is dropped before the length is tested, so a vertical vector has nothing left to
  // normalize.
  EXPECT_EQ(Vector(0, 0, 5).GetSafeNormal2D(), Vector::ZeroVector);
  EXPECT_TRUE(Vector(NAN, 0, 0).ContainsNaN());
  EXPECT_TRUE(Vector(0, INFINITY, 0).ContainsNaN());
  EXPECT_FALSE(Vector(1, 2, 3).ContainsNaN());
  EXPECT_DOUBLE_EQ(Vector::Dist2D({0, 0, 0}, {3, 4, 50}), 5.0);
  EXPECT_DOUBLE_EQ(Vector::DistSquared({1, 1, 1}, {2, 3, 4}), 14.0);
  EXPECT_EQ(Vector::Cross(Vector::ForwardVector, Vector::RightVector), Vector::UpVector);
  EXPECT_EQ(2.0 * Vector(1, 2, 3), Vector(2, 4, 6));
  EXPECT_EQ(Vector(1, 2, 3) * Vector(2, 2, 2), Vector(2, 4, 6));
}

TEST(Easing, ExponentialEasingMovesByTheClampedFractionAndSnaps) {
  // The fraction is 0.1 * 2 = 0.2, and 0.2 of the distance 10 is 2.
  EXPECT_FLOAT_EQ(Math::FInterpTo(0.0f, 10.0f, 0.1f, 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(Math::FInterpTo(0.0f, 10.0f, 1.0f, 5.0f), 10.0f);   // fraction clamped to 1
  EXPECT_FLOAT_EQ(Math::FInterpTo(0.0f, 10.0f, -1.0f, 5.0f), 0.0f);   // and to 0
  EXPECT_EQ(Math::FInterpTo(1.0f, 1.00005f, 0.01f, 1.0f), 1.00005f);  // squared difference < 1e-8
  // The constant variant moves by time times speed, 0.5 * 4 = 2, whatever the distance. From 9.5
  // only 0.5 remains, so the next check lands on the target without overshooting.
  EXPECT_FLOAT_EQ(Math::FInterpConstantTo(0.0f, 10.0f, 0.5f, 4.0f), 2.0f);
  EXPECT_FLOAT_EQ(Math::FInterpConstantTo(9.5f, 10.0f, 0.5f, 4.0f), 10.0f);
  const Vector v = Math::VInterpTo({0, 0, 0}, {100, 0, 0}, 0.1, 3.0);
  EXPECT_NEAR(v.X, 30.0, 1e-9);
  // The squared distance is 2.5e-5. Without the snap the step would cover only 0.003 of the way.
  EXPECT_EQ(Math::VInterpTo({0, 0, 0}, {0.005, 0, 0}, 0.001, 3.0), Vector(0.005, 0, 0));  // snap below 1e-4
  EXPECT_DOUBLE_EQ(Math::Smoothstep(0, 2, 1), 0.5);
  EXPECT_DOUBLE_EQ(Math::Smoothstep(0, 2, -1), 0.0);
  EXPECT_DOUBLE_EQ(Math::Smoothstep(0, 2, 3), 1.0);
  EXPECT_FLOAT_EQ(Math::Clamp(1.5f, 0, 1), 1.0f);
  EXPECT_DOUBLE_EQ(Math::Lerp(2.0, 4.0, 0.25), 2.5);
}

TEST(BoxOps, InsideIsStrictAndGrowthStartsFromTheFirstPoint) {
  const Box b({0, 0, 0}, {10, 20, 30});
  struct Case {
    Vector P;
    bool Inside, InsideOrOn;
  };
  // One coordinate on a face is enough to fail the strict test, as with {5, 20, 5}, where only Y
  // touches the box.
  const Case cases[] = {{{5, 5, 5}, true, true},
                        {{0, 5, 5}, false, true},
                        {{10, 20, 30}, false, true},
                        {{5, 20, 5}, false, true},
                        {{5, 5, 30.0001}, false, false},
                        {{-1, 5, 5}, false, false},
                        {{9.999, 19.999, 29.999}, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(b.IsInside(c.P), c.Inside) << c.P.ToString();
    EXPECT_EQ(b.IsInsideOrOn(c.P), c.InsideOrOn) << c.P.ToString();
  }
  Box grown;
  EXPECT_FALSE(grown.IsValid);
  grown += Vector(5, 5, 5);
  EXPECT_TRUE(grown.IsValid);
  EXPECT_EQ(grown.Min, Vector(5, 5, 5));  // not stretched to the origin
  // Each axis grows separately, so the resulting corners mix coordinates of both points and need
  // not equal either one.
  grown += Vector(-1, 7, 2);
  EXPECT_EQ(grown.Min, Vector(-1, 5, 2));
  EXPECT_EQ(grown.Max, Vector(5, 7, 5));
  EXPECT_EQ(b.GetCenter(), Vector(5, 10, 15));
  EXPECT_EQ(b.GetExtent(), Vector(5, 10, 15));
  EXPECT_TRUE(b.Intersect(Box({10, 0, 0}, {11, 1, 1})));  // touching faces
  EXPECT_FALSE(b.Intersect(Box({10.5, 0, 0}, {11, 1, 1})));
  // A yaw of 90 sends (x, y) to (-y, x), so X spans -20 to 0 before the move by 100 and 80 to 100
  // after it, while Y spans 0 to 10. The result is again an axis-aligned box with ordered corners.
  const Box moved = b.TransformBy(Transform(Rotator(0, 90, 0), {100, 0, 0}));
  EXPECT_TRUE(moved.Min.Equals({80, 0, 0}, 1e-9)) << moved.Min.ToString();
  EXPECT_TRUE(moved.Max.Equals({100, 10, 30}, 1e-9)) << moved.Max.ToString();
  EXPECT_EQ(b.ExpandBy(1).Min, Vector(-1, -1, -1));

  const Box2D b2({0, 0}, {4, 4});
  EXPECT_TRUE(b2.IsInside({2, 2}));
  EXPECT_FALSE(b2.IsInside({4, 2}));
  EXPECT_TRUE(b2.IsInsideOrOn({4, 2}));
}

TEST(ColorOps, SRGBEncodingRoundTrips) {
  EXPECT_EQ(LinearColor::White.ToColorSRGB(), Color(255, 255, 255, 255));
  EXPECT_EQ(LinearColor::Transparent.ToColorSRGB(), Color(0, 0, 0, 0));
  // Colour channels are clamped and then gamma encoded, which turns 0.5 into 188. Alpha stays
  // linear, so the same 0.5 becomes 128.
  EXPECT_EQ(LinearColor(0.5f, 2.0f, -1.0f, 0.5f).ToColorSRGB(), Color(188, 255, 0, 128));
  // Steps of 5 include both ends, 0 and 255. Each byte must survive decoding and encoding exactly.
  for (int v = 0; v < 256; v += 5) {
    const auto b = static_cast<uint8_t>(v);
    EXPECT_EQ(LinearColor::FromSRGB(b, b, b, b).ToColorSRGB(), Color(b, b, b, b)) << v;
  }
  EXPECT_EQ(LinearColor(1, 2, 3, 4) * 0.5f, LinearColor(0.5f, 1, 1.5f, 2));
}

TEST(Noise, PerlinIsZeroAtIntegersBoundedAndSmooth) {
  for (int i = -300; i <= 300; ++i) EXPECT_EQ(Math::PerlinNoise1D(static_cast<float>(i)), 0.0f) << i;
  float lo = 0, hi = 0, prev = Math::PerlinNoise1D(-50.0f);
  for (int i = 1; i <= 100000; ++i) {
    // Computing x from the index keeps rounding errors from adding up over the 100000 steps, which
    // run from -50 to 50.
    const float x = -50.0f + static_cast<float>(i) * 0.001f;
    const float n = Math::PerlinNoise1D(x);
    ASSERT_LE(std::fabs(n), 1.0f) << x;
    ASSERT_LT(std::fabs(n - prev), 0.01f) << x;  // continuous: small steps give small changes
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    prev = n;
  }
  // A function that returned zero everywhere would pass the checks in the loop, so the swing is
  // tested as well.
  EXPECT_LT(lo, -0.5f);  // it does swing both ways
  EXPECT_GT(hi, 0.5f);
  EXPECT_EQ(Math::PerlinNoise1D(12.34f), Math::PerlinNoise1D(12.34f));
}

namespace {
// The stream's recurrence written out independently: advance, then take the top 23 bits.
std::vector<float> ExpectedFractions(uint32_t state, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    // The product is formed in 64 bits, where it can't overflow, and the modulo then keeps the low
    // 32 bits. The state advances before it is used, so the seed itself is not the first output.
    state = static_cast<uint32_t>((uint64_t{state} * 196314165ull + 907633515ull) % 4294967296ull);
    // The shifted value is at most 8388607, so the quotient stays below 1 and fits a float
    // exactly.
    out.push_back(static_cast<float>(static_cast<double>(state >> 9) / 8388608.0));
  }
  return out;
}
}  // namespace

TEST(RandomStreams, FractionsFollowTheRecurrence) {
  // Zero and a negative seed are included; the cast below maps -7 to its value modulo 2^32.
  for (const int32_t seed : {5, 1148, 0, -7, 123456789}) {
    RandomStream s(seed);
    const std::vector<float> expected = ExpectedFractions(static_cast<uint32_t>(seed), 1000);
    for (size_t i = 0; i < expected.size(); ++i) {
      const float f = s.GetFraction();
      ASSERT_EQ(f, expected[i]) << "seed " << seed << " draw " << i;
      ASSERT_GE(f, 0.0f);
      ASSERT_LT(f, 1.0f);
    }
    s.Reset();
    EXPECT_EQ(s.GetFraction(), expected[0]);
  }
  // Seed 5: state 5 * 196314165 + 907633515 = 1889204340, >> 9 = 3689852.
  RandomStream five(5);
  EXPECT_EQ(five.GetFraction(), 3689852.0f / 8388608.0f);
  EXPECT_EQ(five.GetCurrentSeed(), static_cast<int32_t>(1889204340u));
  // Both kinds of draw advance the state by one step, so streams with the same seed stay level
  // even when different calls are used on them.
  RandomStream a(1148), b(1148);
  EXPECT_EQ(a.GetUnsignedInt(), static_cast<uint32_t>(1148u * 196314165u + 907633515u));
  b.GetFraction();
  EXPECT_EQ(a.GetCurrentSeed(), b.GetCurrentSeed());
}

TEST(RandomStreams, RangesStayInsideTheirBounds) {
  RandomStream s(1148);
  // One fraction for each of the three draws below, in call order.
  const std::vector<float> fractions = ExpectedFractions(1148, 3);
  EXPECT_EQ(s.FRandRange(10.0f, 20.0f), 10.0f + 10.0f * fractions[0]);
  // The range 3 to 9 holds 7 values, so the fraction is scaled by 7 and truncated. The cap at 6
  // keeps the result from passing 9.
  EXPECT_EQ(s.RandRange(3, 9), 3 + std::min(static_cast<int32_t>(fractions[1] * 7.0f), 6));
  EXPECT_EQ(s.RandHelper(0), 0);
  EXPECT_EQ(s.GetFraction(), fractions[2]);  // RandHelper(0) drew nothing
  // The flags show that both ends of the integer range are really reached, which the bounds checks
  // alone would not.
  bool seenMin = false, seenMax = false;
  for (int i = 0; i < 20000; ++i) {
    const int32_t r = s.RandRange(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LE(r, 3);
    seenMin |= r == -2;
    seenMax |= r == 3;
    const float f = s.FRandRange(-5.0f, 5.0f);
    ASSERT_GE(f, -5.0f);
    ASSERT_LT(f, 5.0f);
  }
  EXPECT_TRUE(seenMin && seenMax);
  EXPECT_EQ(s.RandRange(4, 4), 4);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(s.VRand().Size(), 1.0, 1e-9);

  std::srand(11);
  for (int i = 0; i < 20000; ++i) {
    const float f = Math::FRand();
    ASSERT_GE(f, 0.0f);
    // Here 1.0 itself is allowed, unlike in the stream, because a draw of 32767 is divided by
    // 32767.
    ASSERT_LE(f, 1.0f);
    const int32_t r = Math::RandRange(0, 4);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 4);
  }
  std::srand(11);
  // The raw value is taken first, then the generator is seeded again so that FRand consumes the
  // same draw.
  const int first = std::rand() & 0x7fff;
  std::srand(11);
  EXPECT_EQ(Math::FRand(), static_cast<float>(first) / 32767.0f);
}

TEST(RandomSeed, AFixedSeedRepeatsTheRandomChoicesAndTheClockVariesThem) {
  auto draws = [] {
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) out.push_back(Math::FRand());
    return out;
  };
  EXPECT_EQ(Math::SeedRandom(12345u), 12345u);
  const std::vector<float> first = draws();
  Math::SeedRandom(12345u);
  EXPECT_EQ(draws(), first);

  // These draws must be taken before the second call, which replaces the generator's state. The
  // two seeds have to differ although the calls follow each other closely.
  const uint32_t a = Math::SeedRandom(std::nullopt);
  const std::vector<float> fromClockA = draws();
  const uint32_t b = Math::SeedRandom(std::nullopt);
  EXPECT_NE(a, b);
  EXPECT_NE(draws(), fromClockA);
}
