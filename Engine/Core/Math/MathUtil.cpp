// Scalar math helpers: random numbers, smoothstep, easing and gradient noise.
#include "Core/Math/MathUtil.h"

#include <array>
#include <chrono>
#include <cstdlib>

namespace Math {
double Smoothstep(double e0, double e1, double x) {
  if (x <= e0) return 0.0;
  if (x >= e1) return 1.0;
  const double t = (x - e0) / (e1 - e0);
  return t * t * (3.0 - 2.0 * t);
}

uint32_t SeedRandom(std::optional<uint32_t> seed) {
  const uint64_t now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const uint32_t used = seed ? *seed : static_cast<uint32_t>(now ^ (now >> 32));
  std::srand(used);
  return used;
}

float FRand() { return static_cast<float>(std::rand() & 0x7fff) / 32767.0f; }

float FRandRange(float a, float b) { return a + (b - a) * FRand(); }

int32_t RandHelper(int32_t a) {
  if (a <= 0) return 0;
  const int32_t r = static_cast<int32_t>(FRand() * static_cast<float>(a));
  return r < a - 1 ? r : a - 1;
}

int32_t RandRange(int32_t min, int32_t max) { return min + RandHelper(max - min + 1); }

namespace {
// A fixed shuffle of 0..255 (doubled to skip the wrap), made by a small LCG at compile time,
// so the noise is the same on every run and every machine.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t s = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    s = s * 1664525u + 1013904223u;
    const int j = static_cast<int>((s >> 8) % static_cast<uint32_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> out{};
  for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
  return out;
}
constexpr std::array<uint8_t, 512> Perm = MakePermutation();

// Gradient of magnitude 1/8 .. 8/8 with a sign, chosen by the hash.
float Grad1(uint8_t hash, float x) {
  const float g = static_cast<float>((hash & 7) + 1) * 0.125f;
  return (hash & 8) ? -g * x : g * x;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

float PerlinNoise1D(float x) {
  if (!std::isfinite(x)) return 0.0f;
  const float xFloor = std::floor(x);
  const int xi = static_cast<int>(static_cast<int64_t>(xFloor) & 255);
  const float xf = x - xFloor;
  const float u = Fade(xf);
  const float g0 = Grad1(Perm[xi], xf);
  const float g1 = Grad1(Perm[xi + 1], xf - 1.0f);
  // Each term is at most 0.5 in size where they meet, so doubling keeps the result in [-1, 1].
  return 2.0f * (g0 + u * (g1 - g0));
}

float FInterpTo(float cur, float target, float dt, float speed) {
  const float diff = target - cur;
  if (diff * diff < 1e-8f) return target;
  return cur + diff * Clamp(dt * speed, 0.0f, 1.0f);
}

float FInterpConstantTo(float cur, float target, float dt, float speed) {
  const float diff = target - cur;
  if (diff * diff < 1e-8f) return target;
  const float step = speed * dt;
  return cur + Clamp(diff, -step, step);
}
}  // namespace Math
